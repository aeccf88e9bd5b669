# Read by CPack before it makes a package (CPACK_PROJECT_CONFIG_FILE).
if(NOT CPACK_QUILLMERE_HARDENING)
    message(FATAL_ERROR "This build has QUILLMERE_HARDENING off; the package is made only from a hardened build")
endif()
if(NOT CPACK_QUILLMERE_QT_MAJOR_VERSION STREQUAL "5")
    message(FATAL_ERROR "This build uses Qt ${CPACK_QUILLMERE_QT_MAJOR_VERSION}; the package depends on Qt 5, as Debian 12's does")
endif()
