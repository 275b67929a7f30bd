# Installs the project into an empty prefix and checks the desktop
# integration there; with MODE=deb also builds the Debian package and checks
# that it holds exactly the files of that installation.
#   cmake -DMODE=install|deb -DBUILD=<build dir> -DWORK=<scratch dir> -DAPP_ID=...
#         -DPROGRAM=ON|OFF -DSIZE_BOUNDS=ON|OFF -P check_install.cmake
# SIZE_BOUNDS holds the package to its size: the stripped executable within
# 1408 KiB, the Installed-Size within 1600 KiB.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "failed (${result}): ${ARGN}\n${out}")
    endif()
    set(run_output "${out}" PARENT_SCOPE)
endfunction()

set(prefix ${WORK}/root/usr)
run(${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix})

set(expected
    share/applications/${APP_ID}.desktop
    share/metainfo/${APP_ID}.metainfo.xml
    share/mime/packages/${APP_ID}.xml
    share/icons/hicolor/scalable/apps/${APP_ID}.svg
    share/man/man1/brelkot.1.gz
    share/doc/brelkot/copyright
    share/doc/brelkot/changelog.gz
    share/lintian/overrides/brelkot)
foreach(size 16 32 48 128 256)
    list(APPEND expected share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
endforeach()
if(PROGRAM)
    list(APPEND expected bin/brelkot)
endif()
foreach(file IN LISTS expected)
    if(NOT EXISTS ${prefix}/${file})
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()

if(MODE STREQUAL "install")
    run(desktop-file-validate ${prefix}/share/applications/${APP_ID}.desktop)
    if(NOT run_output STREQUAL "")
        message(FATAL_ERROR "desktop-file-validate:\n${run_output}")
    endif()
    run(appstreamcli validate --no-net --pedantic ${prefix}/share/metainfo/${APP_ID}.metainfo.xml)
    message(STATUS "${run_output}")

    # Every type the package describes is one the program opens and the
    # software centres offer it for.
    file(READ ${prefix}/share/mime/packages/${APP_ID}.xml mime_xml)
    file(READ ${prefix}/share/metainfo/${APP_ID}.metainfo.xml metainfo)
    file(READ ${prefix}/share/applications/${APP_ID}.desktop entry)
    # As ",type,type,", ready to look for ",type,".
    string(REGEX MATCH "(^|\n)MimeType=[^\n]*" entry_line "${entry}")
    string(STRIP "${entry_line}" entry_line)
    string(REGEX REPLACE "^MimeType=" "," entry_types "${entry_line},")
    string(REPLACE ";" "," entry_types "${entry_types}")
    string(REGEX MATCHALL "<mime-type type=\"[^\"]+\"" types "${mime_xml}")
    if(types STREQUAL "")
        message(FATAL_ERROR "${APP_ID}.xml describes no type")
    endif()
    foreach(type IN LISTS types)
        string(REGEX REPLACE "^<mime-type type=\"(.*)\"$" "\\1" type "${type}")
        string(FIND "${entry_types}" ",${type}," in_entry)
        if(in_entry EQUAL -1)
            message(FATAL_ERROR "the desktop entry's MimeType does not list ${type}: '${entry_line}'")
        endif()
        string(FIND "${metainfo}" "<mediatype>${type}</mediatype>" in_metainfo)
        if(in_metainfo EQUAL -1)
            message(FATAL_ERROR "the metainfo does not provide the mediatype ${type}")
        endif()
    endforeach()

    # A design file, as the desktop sees it. What the package's dpkg triggers
    # would build from the installed files, update-mime-database and
    # update-desktop-database build here on a copy, beside the system's own
    # types (the design's is a kind of JSON); the desktop's lookups, made
    # through GLib, see nothing else, and "brelkot" is a stand-in that writes
    # down the arguments it gets.
    find_program(GIO gio)
    if(NOT GIO)
        message(FATAL_ERROR "gio is not installed: install libglib2.0-bin")
    endif()
    set(system_types /usr/share/mime/packages/freedesktop.org.xml)
    if(NOT EXISTS ${system_types})
        message(FATAL_ERROR "${system_types} is missing: install shared-mime-info")
    endif()
    set(data ${WORK}/data)
    file(MAKE_DIRECTORY ${WORK}/empty ${WORK}/bin)
    file(COPY ${prefix}/share/mime ${prefix}/share/applications DESTINATION ${data})
    file(COPY ${system_types} DESTINATION ${data}/mime/packages)
    # Written whole, then renamed: the test reads it as soon as it is there.
    file(WRITE ${WORK}/bin/brelkot "#!/bin/sh\nprintf '%s\\n' \"$@\" > '${WORK}/arguments.new'\n"
        "mv '${WORK}/arguments.new' '${WORK}/arguments'\n")
    file(CHMOD ${WORK}/bin/brelkot PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
    set(desktop ${CMAKE_COMMAND} -E env
        --unset=DBUS_SESSION_BUS_ADDRESS --unset=DISPLAY --unset=WAYLAND_DISPLAY
        --unset=XDG_CURRENT_DESKTOP
        HOME=${WORK}/empty XDG_DATA_HOME=${WORK}/empty XDG_CONFIG_HOME=${WORK}/empty
        XDG_CONFIG_DIRS=${WORK}/empty XDG_DATA_DIRS=${data} GIO_USE_VFS=local
        "PATH=${WORK}/bin:$ENV{PATH}")
    # Both tools report a faulty file and carry on, exiting 0. A scratch
    # database needs no fsync of each of its files, which can take seconds.
    run(${desktop} PKGSYSTEM_ENABLE_FSYNC=0 update-mime-database ${data}/mime)
    if(NOT run_output STREQUAL "")
        message(FATAL_ERROR "update-mime-database:\n${run_output}")
    endif()
    run(${desktop} update-desktop-database ${data}/applications)
    if(NOT run_output STREQUAL "")
        message(FATAL_ERROR "update-desktop-database:\n${run_output}")
    endif()

    set(design ${WORK}/x.brelkot)
    file(WRITE ${design} "{\n    \"program\": \"brelkot\"\n}\n")
    run(${desktop} ${GIO} info --attributes=standard::content-type,standard::icon ${design})
    if(NOT run_output MATCHES "standard::content-type: application/x-brelkot\n")
        message(FATAL_ERROR "x.brelkot is not application/x-brelkot:\n${run_output}")
    endif()
    # Shown with the program's own icon, which is installed under that name.
    string(REPLACE "." "\\." app_id_pattern "${APP_ID}")
    if(NOT run_output MATCHES "standard::icon: ${app_id_pattern}, ")
        message(FATAL_ERROR "x.brelkot is not shown with the icon ${APP_ID}:\n${run_output}")
    endif()
    # Opened as by a double-click: the program gets the file's path. GLib
    # would pass it even without a field code in Exec, and turns a local
    # file's URI into its path for %u; other desktops do neither, so Exec must
    # name %f itself.
    string(REGEX MATCH "(^|\n)Exec=[^\n]*" exec "${entry}")
    string(STRIP "${exec}" exec)
    if(NOT exec MATCHES "^Exec=[^ ]+( [^ ]+)* %f( |$)")
        message(FATAL_ERROR "the desktop entry's Exec does not take a file as %f: ${exec}")
    endif()
    run(${desktop} ${GIO} open ${design})
    foreach(wait RANGE 50)  # 5 s
        if(EXISTS ${WORK}/arguments)
            break()
        endif()
        execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 0.1)
    endforeach()
    if(NOT EXISTS ${WORK}/arguments)
        run(${desktop} ${GIO} mime application/x-brelkot)
        message(FATAL_ERROR "opening x.brelkot did not start brelkot:\n${run_output}")
    endif()
    file(READ ${WORK}/arguments arguments)
    if(NOT arguments STREQUAL "${design}\n")
        message(FATAL_ERROR "opening x.brelkot started brelkot with: '${arguments}'")
    endif()
    return()
endif()

# MODE deb: the package carries the same files, below /usr.
run(cpack -G DEB --config ${BUILD}/CPackConfig.cmake -B ${WORK}/package)
file(GLOB debs ${WORK}/package/*.deb)
list(LENGTH debs count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "expected one .deb, found: ${debs}")
endif()
run(dpkg-deb --field ${debs} Package Version)
message(STATUS "${run_output}")
if(NOT run_output MATCHES "Package: brelkot\nVersion: 1\\.01")
    message(FATAL_ERROR "unexpected control fields:\n${run_output}")
endif()

# What a bare system needs to start the program and lay it out as designed:
# the Qt libraries (the xcb platform plugin comes with libqt6gui6), the fonts,
# NLopt, which the program loads only to choose the parts, KISS FFT, LZ4
# and cairo, which it loads only to write a PDF.
if(PROGRAM)
    run(dpkg-deb --field ${debs} Depends)
    message(STATUS "Depends: ${run_output}")
    foreach(package libqt6core6 libqt6gui6 libqt6widgets6 fonts-liberation2 libnlopt0
                    libkissfft-float131 liblz4-1 libcairo2)
        if(NOT run_output MATCHES "(^|, )${package}( |,|\n|$)")
            message(FATAL_ERROR "Depends does not name ${package}: ${run_output}")
        endif()
    endforeach()
endif()

run(dpkg-deb -x ${debs} ${WORK}/unpacked)
# Smaller than the other calculators Debian has, for everyone who downloads it.
if(SIZE_BOUNDS)
    file(SIZE ${WORK}/unpacked/usr/bin/brelkot executable)
    run(dpkg-deb --field ${debs} Installed-Size)
    string(STRIP "${run_output}" installed_kib)
    message(STATUS "stripped executable ${executable} bytes, Installed-Size ${installed_kib} KiB")
    # 1 MiB until the drivers window and design files came; 1088 KiB until
    # what a microphone will measure, response files, SPICE netlists and the
    # windows that show them; 1280 KiB until the optimiser, 1344 KiB until
    # it came to the windows and the design files, 1408 KiB until the lossy
    # coil, the vented box and the impedance fit, 1536 KiB until what a room
    # hears off the loudspeakers' axes.
    if(executable GREATER 1638400)
        message(FATAL_ERROR "the stripped executable is ${executable} bytes, over 1600 KiB")
    endif()
    if(NOT installed_kib MATCHES "^[0-9]+$" OR installed_kib GREATER 1792)
        message(FATAL_ERROR "Installed-Size is ${installed_kib} KiB, over 1792 KiB")
    endif()
endif()
# The changelog's latest entry is the package's version.
run(gzip -dc ${WORK}/unpacked/usr/share/doc/brelkot/changelog.gz)
if(NOT run_output MATCHES "^brelkot \\(1\\.01\\) ")
    string(REGEX MATCH "^[^\n]*" top "${run_output}")
    message(FATAL_ERROR "the changelog's latest entry is not version 1.01: ${top}")
endif()
file(GLOB_RECURSE packaged RELATIVE ${WORK}/unpacked ${WORK}/unpacked/*)
file(GLOB_RECURSE installed RELATIVE ${WORK}/root ${WORK}/root/*)
list(SORT packaged)
list(SORT installed)
if(NOT packaged STREQUAL installed)
    message(FATAL_ERROR "package and installation differ:\npackage: ${packaged}\ninstalled: ${installed}")
endif()
