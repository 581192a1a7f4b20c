#pragma once

#include <QString>

// The code locations the error box names after a failure's description, one for each
// trapped handler. They are part of what the user sees and reports, so they keep the names
// of the design the program came from (the form and its controls' handlers).
namespace glyphtally::locations {

inline const QString StartUp = QStringLiteral("in Ostrevan2021/08/31.Form1.Form_Load ");
inline const QString AddFiles = QStringLiteral("in Ostrevan2021/08/31.Form1.PushButton1_Click ");
inline const QString CopyResultsToClipboard = QStringLiteral("in Ostrevan2021/08/31.Form1.PushButton2_Click ");
inline const QString SaveExcelFile = QStringLiteral("in Ostrevan2021/08/31.Form1.PushButton3_Click ");
inline const QString CountTextFiles = QStringLiteral("in Ostrevan2021/08/31.Form1.PushButton4_Click ");
inline const QString AddFolderTree = QStringLiteral("in Ostrevan2021/08/31.Form1.PushButton5_Click ");
inline const QString SaveTextFile = QStringLiteral("in Ostrevan2021/08/31.Form1.PushButton6_Click ");
inline const QString CountWordDocuments = QStringLiteral("in Ostrevan2021/08/31.Form1.PushButton7_Click ");
inline const QString ClearFileList = QStringLiteral("in Ostrevan2021/08/31.Form1.PushButton8_Click ");
inline const QString ClearResults = QStringLiteral("in Ostrevan2021/08/31.Form1.PushButton9_Click ");
inline const QString LoadSampleFiles = QStringLiteral("in Ostrevan2021/08/31.Form1.PushButton10_Click ");
// The walk of a folder tree's sub-folders reports under a location of its own.
inline const QString SubFolderWalk = QStringLiteral("in Brennacottle2021/08/31.AddFolder.GetSubDirectories2016 ");

} // namespace glyphtally::locations
