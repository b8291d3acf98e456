# Steps of `cmake --install` that need what is known only then: the prefix given to it
# (CMAKE_INSTALL_PREFIX here) and the folders that exist under $DESTDIR before the copying.
# Paths are kept without $DESTDIR, as install_manifest.txt keeps them.

# The install script sets no policies; the functions below keep these.
cmake_policy(VERSION 3.25)

# A destination relative to the prefix as the absolute path the install writes to.
function(velaris_install_path out dir)
    cmake_path(ABSOLUTE_PATH dir BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE
               OUTPUT_VARIABLE full)
    string(REGEX REPLACE "(.)/$" "\\1" full "${full}")
    set(${out} "${full}" PARENT_SCOPE)
endfunction()

# Before anything is copied: the folders on the way to each destination and inside it that exist
# already, into velaris_existing_folders. Walking up stops at the first existing folder, since
# everything above it exists too, or at $DESTDIR itself, which is not the install's to take away.
function(velaris_note_existing_folders)
    set(existing)
    foreach(dir IN LISTS ARGN)
        velaris_install_path(path "${dir}")
        if(IS_DIRECTORY "$ENV{DESTDIR}${path}")
            list(APPEND existing "${path}")
            file(GLOB_RECURSE inside LIST_DIRECTORIES true RELATIVE "$ENV{DESTDIR}${path}"
                 "$ENV{DESTDIR}${path}/*")
            foreach(entry IN LISTS inside)
                if(IS_DIRECTORY "$ENV{DESTDIR}${path}/${entry}")
                    list(APPEND existing "${path}/${entry}")
                endif()
            endforeach()
        else()
            while(NOT path STREQUAL "/" AND NOT IS_DIRECTORY "$ENV{DESTDIR}${path}")
                cmake_path(GET path PARENT_PATH path)
            endwhile()
            list(APPEND existing "${path}")
        endif()
    endforeach()
    set(velaris_existing_folders "${existing}" PARENT_SCOPE)
endfunction()

# After everything is copied: the folders of the installed files that did not exist before,
# written to list_file together with those an earlier install into the same $DESTDIR made and
# that are still there (an upgrade makes none, yet uninstalling it must take the first install's
# folders away). The first line names that $DESTDIR, which uninstalling must be given too.
function(velaris_record_made_folders list_file)
    # CMake writes install_manifest.txt, which uninstalling reads with this list, only for an
    # install of everything; an install of the component (the package's) keeps both as they were.
    if(CMAKE_INSTALL_COMPONENT)
        return()
    endif()
    string(REGEX REPLACE "/+$" "" destdir "$ENV{DESTDIR}")
    set(made)
    if(EXISTS "${list_file}")
        file(STRINGS "${list_file}" earlier ENCODING UTF-8)
        list(POP_FRONT earlier header)
        if(header STREQUAL "DESTDIR=${destdir}")
            foreach(dir IN LISTS earlier)
                if(IS_DIRECTORY "${destdir}${dir}")
                    list(APPEND made "${dir}")
                endif()
            endforeach()
        endif()
    endif()
    set(destinations)
    foreach(dir IN LISTS ARGN)
        velaris_install_path(path "${dir}")
        list(APPEND destinations "${path}")
    endforeach()
    foreach(file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
        cmake_path(NORMAL_PATH file)
        set(known FALSE)
        foreach(destination IN LISTS destinations)
            cmake_path(IS_PREFIX destination "${file}" known)
            if(known)
                break()
            endif()
        endforeach()
        # Without its destination noted beforehand, the folders above the file could not be told
        # apart from the system's, and uninstalling might take one of those.
        if(NOT known)
            message(FATAL_ERROR "${file}: its folder is missing from velaris_install_dirs")
        endif()
        cmake_path(GET file PARENT_PATH dir)
        while(NOT dir STREQUAL "/" AND NOT dir IN_LIST velaris_existing_folders)
            list(APPEND made "${dir}")
            cmake_path(GET dir PARENT_PATH dir)
        endwhile()
    endforeach()
    list(REMOVE_DUPLICATES made)
    list(SORT made)
    set(text "DESTDIR=${destdir}\n")
    foreach(dir IN LISTS made)
        string(APPEND text "${dir}\n")
    endforeach()
    file(WRITE "${list_file}" "${text}")
endfunction()

# A file installed compressed, as Debian keeps manual pages and changelogs: `gzip -9n`, so that
# the same text gives the same bytes. A macro, so that the file joins this install's manifest.
macro(velaris_install_gzipped source gzipped dir)
    execute_process(COMMAND gzip -9n -c "${source}" OUTPUT_FILE "${gzipped}" COMMAND_ERROR_IS_FATAL ANY)
    velaris_install_path(velaris_gzipped_path "${dir}")
    file(INSTALL "${gzipped}" DESTINATION "${velaris_gzipped_path}")
endmacro()

# The manual page, naming the shared data under the prefix it is installed into and the version.
macro(velaris_install_manual template page version data_dir man_dir)
    velaris_install_path(VELARIS_SHARED_DATA "${data_dir}")
    # In a roff text a backslash starts an escape and a bare - may be printed as a hyphen.
    string(REPLACE "\\" "\\e" VELARIS_SHARED_DATA "${VELARIS_SHARED_DATA}")
    string(REPLACE "-" "\\-" VELARIS_SHARED_DATA "${VELARIS_SHARED_DATA}")
    set(VELARIS_VERSION "${version}")
    configure_file("${template}" "${page}" @ONLY)
    velaris_install_gzipped("${page}" "${page}.gz" "${man_dir}")
endmacro()
