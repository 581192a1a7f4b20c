# The program installs as one folder holding the executable and everything it loads from
# beside itself (lib/glyphtally), with a command on the PATH and a menu entry.
include(GNUInstallDirs)

install(TARGETS glyphtally glyphtally-window RUNTIME DESTINATION lib/glyphtally)
install(CODE [[
  file(MAKE_DIRECTORY "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin")
  file(CREATE_LINK ../lib/glyphtally/glyphtally "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin/glyphtally" SYMBOLIC)
]])
# The manual page and the shell completions the build wrote from the option table, where
# man and the shells look for them.
set(command_docs ${CMAKE_BINARY_DIR}/command-docs)
install(FILES ${command_docs}/glyphtally.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${command_docs}/glyphtally.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME glyphtally)
install(FILES ${command_docs}/_glyphtally DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)
install(FILES ${command_docs}/glyphtally.fish DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)
# The runner that counts a corpus on a Dask cluster comes as an example to copy and adapt.
install(PROGRAMS contrib/dask/glyphtally_dask.py DESTINATION share/doc/glyphtally/examples/dask)
install(FILES contrib/dask/README.md DESTINATION share/doc/glyphtally/examples/dask)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME glyphtally)
set(CPACK_PACKAGE_VENDOR "Marlowind")
set(CPACK_PACKAGE_CONTACT "Glyphtally developers <support@glyphtally.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
# The shared libraries the executable links decide the dependencies.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window asks for Arial by name, which fontconfig maps to Liberation Sans, and draws
# emoji in colour from Noto Color Emoji; the samples folder and the home page open through
# the desktop's opener, xdg-open.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fonts-noto-color-emoji, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libreoffice-calc | gnumeric")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "python3-distributed, parallel")
include(CPack)
