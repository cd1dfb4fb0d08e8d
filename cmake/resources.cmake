# Compiles a folder of page files into a resource table (ids, bytes and
# paths) that is built into `target`. The header is included as
# "<INCLUDE>" from the generated-sources folder.
# Files generated into EXTRA_ROOT (listed in EXTRA_FILES) join them.
#   halvex_resources(<target> ROOT <dir> PREFIX <IDR_X> FIRST_ID <n>
#                    NAME <Name> INCLUDE <path/x_resources.h>
#                    [EXTRA_ROOT <dir> EXTRA_FILES <file>...]
#                    [EXCLUDE <folder under ROOT>...]
#                    [FOLDER_FIRST_ID <folder>=<first id>...])
find_package(Python3 REQUIRED COMPONENTS Interpreter)

function(halvex_resources target)
  cmake_parse_arguments(ARG "" "ROOT;PREFIX;FIRST_ID;NAME;INCLUDE;EXTRA_ROOT"
                        "EXTRA_FILES;EXCLUDE;FOLDER_FIRST_ID" ${ARGN})
  set(extra_args "")
  if(ARG_EXTRA_ROOT)
    set(extra_args --extra-root ${ARG_EXTRA_ROOT})
  endif()
  foreach(folder IN LISTS ARG_EXCLUDE)
    list(APPEND extra_args --exclude ${folder})
  endforeach()
  foreach(first IN LISTS ARG_FOLDER_FIRST_ID)
    list(APPEND extra_args --folder-first-id ${first})
  endforeach()
  set(gen_root ${CMAKE_BINARY_DIR}/gen)
  set(header ${gen_root}/${ARG_INCLUDE})
  string(REGEX REPLACE "\\.h$" ".cc" source ${header})
  file(GLOB_RECURSE inputs CONFIGURE_DEPENDS ${ARG_ROOT}/*)
  set(generator ${CMAKE_SOURCE_DIR}/tools/generate_resources.py)
  add_custom_command(
    OUTPUT ${header} ${source}
    COMMAND Python3::Interpreter ${generator}
            --root ${ARG_ROOT} --prefix ${ARG_PREFIX} --first-id ${ARG_FIRST_ID}
            --name ${ARG_NAME} --header ${header} --source ${source}
            --include ${ARG_INCLUDE} ${extra_args}
    DEPENDS ${generator} ${inputs} ${ARG_EXTRA_FILES}
    COMMENT "Compiling the resources of ${ARG_ROOT}")
  target_sources(${target} PRIVATE ${source} ${header})
  target_include_directories(${target} PUBLIC ${gen_root})
endfunction()
