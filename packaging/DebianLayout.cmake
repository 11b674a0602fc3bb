# Runs inside cpack between the staging install and the package: Debian keeps games' binaries in
# /usr/games (the game finds /usr/share/whisker-rain from there just as from /usr/bin) and their
# private libraries in /usr/lib/games, and strips
# the notes the compiler leaves that a packaged binary does not need.
foreach(stage IN LISTS CPACK_TEMPORARY_INSTALL_DIRECTORY)
    file(GLOB_RECURSE binaries "${stage}/*/bin/whisker-rain")
    foreach(binary IN LISTS binaries)
        get_filename_component(bin_dir "${binary}" DIRECTORY)
        get_filename_component(usr_dir "${bin_dir}" DIRECTORY)
        file(MAKE_DIRECTORY "${usr_dir}/games")
        file(RENAME "${binary}" "${usr_dir}/games/whisker-rain")
        file(GLOB left "${bin_dir}/*")
        if(NOT left)
            file(REMOVE_RECURSE "${bin_dir}")
        endif()
        execute_process(COMMAND strip --remove-section=.comment --remove-section=.note
            "${usr_dir}/games/whisker-rain" COMMAND_ERROR_IS_FATAL ANY)
        # Its modules beside the games' other architecture-dependent files, in /usr/lib/games:
        # in /usr/lib/whisker-rain the package tool would take them for public libraries and
        # call ldconfig on every install.
        if(IS_DIRECTORY "${usr_dir}/lib/whisker-rain")
            file(MAKE_DIRECTORY "${usr_dir}/lib/games")
            file(RENAME "${usr_dir}/lib/whisker-rain" "${usr_dir}/lib/games/whisker-rain")
        endif()
    endforeach()
endforeach()
