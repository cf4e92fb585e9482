# Lays out an update package (cmake -P): the updater, the schema scripts per kind of database with the
# shared texts they include, the main program, and the report definitions, XML templates and grid layouts
# the build ships (a folder the build ships nothing for stays empty).
#   -DPACKAGE=<folder made anew> -DUPDATER=<QuorendoUpdate> -DPROGRAM=<Quorendo>
#   -DSCHEMA=<src/server/schema> -DSHARE=<build>/share
foreach(var PACKAGE UPDATER PROGRAM SCHEMA SHARE)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "UpdatePackage.cmake needs -D${var}=...")
    endif()
endforeach()

file(REMOVE_RECURSE "${PACKAGE}")
file(MAKE_DIRECTORY "${PACKAGE}/EXE" "${PACKAGE}/LOG" "${PACKAGE}/ReportDefinition" "${PACKAGE}/XML_Machete"
    "${PACKAGE}/Layout")
file(COPY "${UPDATER}" DESTINATION "${PACKAGE}" USE_SOURCE_PERMISSIONS)
file(COPY "${PROGRAM}" DESTINATION "${PACKAGE}/EXE" USE_SOURCE_PERMISSIONS)

# Script/<folder> from each schema folder; shared/ and data/ beside them, where the includes point.
foreach(pair "master;Master" "common;Comun" "company;DB" "shared;shared" "data;data")
    list(GET pair 0 from)
    list(GET pair 1 to)
    file(GLOB scripts "${SCHEMA}/${from}/*.sql")
    file(MAKE_DIRECTORY "${PACKAGE}/Script/${to}")
    if(scripts)
        file(COPY ${scripts} DESTINATION "${PACKAGE}/Script/${to}")
    endif()
endforeach()

foreach(pair "System/ReportDefinition;ReportDefinition" "System/IntrastatSave/Machete;XML_Machete"
        "System/Layout;Layout")
    list(GET pair 0 from)
    list(GET pair 1 to)
    file(GLOB shipped LIST_DIRECTORIES false "${SHARE}/${from}/*")
    if(shipped)
        file(COPY ${shipped} DESTINATION "${PACKAGE}/${to}")
    endif()
endforeach()
message(STATUS "Update package laid out in ${PACKAGE}")
