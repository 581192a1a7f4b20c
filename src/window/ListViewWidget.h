#pragma once

#include <QTreeView>

#include <optional>
#include <vector>

namespace glyphtally {

class ListViewModel;

// The list view control on screen: report view with column headers, uniform rows (a
// million rows must scroll smoothly), column widths set in twips as the window's layout
// gives them. It reports the events the handlers use; it decides nothing itself.
class ListViewWidget : public QTreeView
{
    Q_OBJECT

public:
    explicit ListViewWidget(ListViewModel& model, QWidget* parent = nullptr);

    ListViewModel& listModel() const { return model_; }

    // Column widths, columns numbered from 1; a new column is 1440 twips wide.
    void setColumnWidthInTwips(int number, int twips);
    int columnWidthInTwips(int number) const;

    // The item under a point of the viewport, numbered from 1.
    std::optional<int> itemAt(QPoint viewportPoint) const;
    std::optional<int> selectedItem() const;
    // Every selected item, in rising order; a list that lets several be selected.
    std::vector<int> selectedItems() const;
    void selectItem(int number);
    void ensureItemVisible(int number);

    // A key (a Qt::Key) the handlers act on alone: the list's own use of it is left out.
    void reserveKeyForHandlers(int key) { reservedKeys_.push_back(key); }

signals:
    void mousePressed(QPoint position);
    void mouseMoved(QPoint position);
    void mouseReleased(QPoint position);
    void itemClicked(int number);
    void doubleClicked();
    void keyPressed(int key); // a Qt::Key
    void dragMoved(QDragMoveEvent* event);
    void dropped(QDropEvent* event);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    static constexpr int DefaultColumnTwips = 1440;

    ListViewModel& model_;
    std::vector<int> widthsInTwips_;
    std::vector<int> reservedKeys_;
};

inline constexpr int TwipsPerPixel = 15;

} // namespace glyphtally
