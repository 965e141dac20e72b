# The system's own libraries are layers. Each layer may include its own headers and those of the
# layers it uses, directly or through them, and nothing above: a lower library that reached for a
# higher one's header would make the link graph circular the moment the higher one links it.
#
#   orvex_add_layer(NAME SOURCES files... [USES layers...] [LINKS other libraries...])
#       a static library of the listed files (headers included, so the layer owns them), linked
#       PUBLIC to the layers it uses and to the framework
#   orvex_register_layer(NAME SOURCES files... [USES layers...])
#       records a library made elsewhere as a layer (what it owns and uses), without making it
#   orvex_add_layer_files(NAME files...)
#       more files of a layer (for example a file per operating system)
#   orvex_check_layers()
#       run once after every layer is declared: scans the quoted includes of every file each layer
#       owns and stops the configure step on an include the layer may not make

set_property(GLOBAL PROPERTY ORVEX_LAYERS "")

function(orvex_add_layer_files name)
    get_property(files GLOBAL PROPERTY "ORVEX_LAYER_FILES_${name}")

    foreach(source IN LISTS ARGN)
        get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
        file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${path}")
        get_property(owner GLOBAL PROPERTY "ORVEX_OWNER_${relative}")

        if(owner AND NOT owner STREQUAL name)
            message(FATAL_ERROR "${relative} is listed in ${owner} and in ${name}")
        endif()

        set_property(GLOBAL PROPERTY "ORVEX_OWNER_${relative}" ${name})
        list(APPEND files "${relative}")
    endforeach()

    set_property(GLOBAL PROPERTY "ORVEX_LAYER_FILES_${name}" "${files}")
endfunction()

function(orvex_register_layer name)
    cmake_parse_arguments(ARG "" "" "SOURCES;USES" ${ARGN})
    set_property(GLOBAL APPEND PROPERTY ORVEX_LAYERS ${name})
    set_property(GLOBAL PROPERTY "ORVEX_LAYER_USES_${name}" "${ARG_USES}")
    orvex_add_layer_files(${name} ${ARG_SOURCES})
endfunction()

function(orvex_add_layer name)
    cmake_parse_arguments(ARG "" "" "SOURCES;USES;LINKS" ${ARGN})

    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_USES} ${ARG_LINKS} orvex_juce PRIVATE orvex_warnings)
    orvex_register_layer(${name} SOURCES ${ARG_SOURCES} USES ${ARG_USES})
endfunction()

# The layer itself and every layer below it.
function(_orvex_layer_closure name out)
    set(result ${name})
    set(pending ${name})

    while(pending)
        list(POP_FRONT pending current)
        get_property(uses GLOBAL PROPERTY "ORVEX_LAYER_USES_${current}")

        foreach(used IN LISTS uses)
            if(NOT used IN_LIST result)
                list(APPEND result ${used})
                list(APPEND pending ${used})
            endif()
        endforeach()
    endwhile()

    set(${out} ${result} PARENT_SCOPE)
endfunction()

function(orvex_check_layers)
    get_property(layers GLOBAL PROPERTY ORVEX_LAYERS)
    set(problems "")

    foreach(layer IN LISTS layers)
        _orvex_layer_closure(${layer} allowed)
        get_property(files GLOBAL PROPERTY "ORVEX_LAYER_FILES_${layer}")

        foreach(file IN LISTS files)
            file(STRINGS "${PROJECT_SOURCE_DIR}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
            get_filename_component(folder "${file}" DIRECTORY)

            foreach(line IN LISTS lines)
                string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")

                # Includes are written from the project's root; one beside its includer also counts.
                get_property(owner GLOBAL PROPERTY "ORVEX_OWNER_${header}")

                if(NOT owner)
                    get_property(owner GLOBAL PROPERTY "ORVEX_OWNER_${folder}/${header}")
                endif()

                if(NOT owner)
                    string(APPEND problems "\n  ${file} (${layer}) includes \"${header}\", which no library owns")
                elseif(NOT owner IN_LIST allowed)
                    string(APPEND problems
                        "\n  ${file} (${layer}) includes \"${header}\" of ${owner}, which ${layer} may not use")
                endif()
            endforeach()
        endforeach()
    endforeach()

    if(problems)
        message(FATAL_ERROR "Library layering broken:${problems}")
    endif()
endfunction()
