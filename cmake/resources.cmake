# Compiles a folder of page files into a resource table (ids, bytes and
# paths) that is built into `target`. The header is included as
# "<INCLUDE>" from the generated-sources folder.
#   halvex_resources(<target> ROOT <dir> PREFIX <IDR_X> FIRST_ID <n>
#                    NAME <Name> INCLUDE <path/x_resources.h>
#                    [EXCLUDE <folder under ROOT>...])
find_package(Python3 REQUIRED COMPONENTS Interpreter)

function(halvex_resources target)
  cmake_parse_arguments(ARG "" "ROOT;PREFIX;FIRST_ID;NAME;INCLUDE" "EXCLUDE"
                        ${ARGN})
  set(exclude_args "")
  foreach(folder IN LISTS ARG_EXCLUDE)
    list(APPEND exclude_args --exclude ${folder})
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
            --include ${ARG_INCLUDE} ${exclude_args}
    DEPENDS ${generator} ${inputs}
    COMMENT "Compiling the resources of ${ARG_ROOT}")
  target_sources(${target} PRIVATE ${source} ${header})
  target_include_directories(${target} PUBLIC ${gen_root})
endfunction()
