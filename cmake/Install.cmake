# SPDX-License-Identifier: Apache-2.0
# Where the driver's files go on a Debian system. The destinations are absolute because the PPDs
# name them; `cmake --install` with DESTDIR stages the same tree elsewhere.

find_program(CUPS_CONFIG_PROGRAM cups-config)
set(RDF_CUPS_SERVERBIN "/usr/lib/cups")
if(CUPS_CONFIG_PROGRAM)
    execute_process(COMMAND ${CUPS_CONFIG_PROGRAM} --serverbin
                    OUTPUT_VARIABLE RDF_CUPS_SERVERBIN OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()

set(RDF_INSTALL_FILTER_DIR "${RDF_CUPS_SERVERBIN}/filter" CACHE PATH "CUPS filter directory")
set(RDF_INSTALL_MONITOR_DIR "/usr/lib/cardweave" CACHE PATH "Home of the status monitor")
set(RDF_INSTALL_PPD_DIR "/usr/share/ppd/cardweave" CACHE PATH "Where CUPS finds the PPDs")
set(RDF_INSTALL_DATA_DIR "/usr/share/cardweave" CACHE PATH "Model XML and colour profiles")
set(RDF_INSTALL_STATUS_ROOT "/usr/share" CACHE PATH
    "Root of the status-string files (<manufacturer>/<model>/<model>.ini)")
set(RDF_INSTALL_UDEV_DIR "/usr/lib/udev/rules.d" CACHE PATH "udev rules")

set(RDF_PROGRAM_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                            WORLD_READ WORLD_EXECUTE)

if(TARGET cardweave)
    install(TARGETS cardweave RUNTIME DESTINATION ${RDF_INSTALL_FILTER_DIR}
            PERMISSIONS ${RDF_PROGRAM_PERMISSIONS})
endif()
if(TARGET cardvigil)
    install(TARGETS cardvigil RUNTIME DESTINATION ${RDF_INSTALL_MONITOR_DIR}
            PERMISSIONS ${RDF_PROGRAM_PERMISSIONS})
endif()

install(FILES ${PROJECT_SOURCE_DIR}/data/printer-models.xml DESTINATION ${RDF_INSTALL_DATA_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/data/udev/60-cardweave.rules
        DESTINATION ${RDF_INSTALL_UDEV_DIR})

# Folders that fill as the driver grows: whatever they hold is installed.
if(EXISTS ${PROJECT_SOURCE_DIR}/data/ppd)
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/ppd/ DESTINATION ${RDF_INSTALL_PPD_DIR}
            FILES_MATCHING PATTERN "*.ppd" PATTERN "*.drv")
endif()
if(EXISTS ${PROJECT_SOURCE_DIR}/data/profiles)
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/profiles/
            DESTINATION ${RDF_INSTALL_DATA_DIR}/profiles
            FILES_MATCHING PATTERN "*.icc" PATTERN "*.icm")
endif()
if(EXISTS ${PROJECT_SOURCE_DIR}/data/status)
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/status/ DESTINATION ${RDF_INSTALL_STATUS_ROOT}
            FILES_MATCHING PATTERN "*.ini")
endif()
