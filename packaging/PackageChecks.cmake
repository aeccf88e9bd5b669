# Read by CPack before it makes a package (CPACK_PROJECT_CONFIG_FILE).
if(NOT CPACK_QUILLMERE_HARDENING)
    message(FATAL_ERROR "This build has QUILLMERE_HARDENING off; the package is made only from a hardened build")
endif()
