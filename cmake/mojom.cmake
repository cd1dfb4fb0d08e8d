# Generates the bindings of .mojom files (tools/generate_mojom.py) and
# builds their C++ into `target`. For <dir>/<name>.mojom of module
# x.<module>.mojom the C++ is included as "<dir>/<name>.mojom.h" from the
# generated-sources folder; with JS_DIR the page script
# <module>.mojom-webui.js and its runtime <module>_bindings.js are written
# to <JS_DIR>/<last folder of dir>/, and their paths appended to the list
# variable named by JS_OUTPUTS.
#   halvex_mojom(<target> MOJOM <file>... [JS_DIR <dir>] [JS_OUTPUTS <var>])
find_package(Python3 REQUIRED COMPONENTS Interpreter)

function(halvex_mojom target)
  cmake_parse_arguments(ARG "" "JS_DIR;JS_OUTPUTS" "MOJOM" ${ARGN})
  set(gen_root ${CMAKE_BINARY_DIR}/gen)
  set(generator ${CMAKE_SOURCE_DIR}/tools/generate_mojom.py)
  set(runtime ${CMAKE_SOURCE_DIR}/platform/mojo/public/js/bindings.js)
  set(sources "")
  set(js_outputs "")
  foreach(mojom IN LISTS ARG_MOJOM)
    # Platform files are included from the platform root, as the rest of
    # the platform is.
    set(root ${CMAKE_SOURCE_DIR})
    if(mojom MATCHES "^${CMAKE_SOURCE_DIR}/platform/")
      set(root ${CMAKE_SOURCE_DIR}/platform)
    endif()
    file(RELATIVE_PATH rel ${root} ${mojom})
    string(REGEX REPLACE "\\.mojom$" "" base ${rel})
    set(outputs ${gen_root}/${base}.mojom.h ${gen_root}/${base}.mojom.cc)
    set(js_args "")
    if(ARG_JS_DIR)
      file(STRINGS ${mojom} module_line REGEX "^module ")
      string(REGEX REPLACE "^module [A-Za-z0-9_]+\\.([A-Za-z0-9_]+)\\..*$"
             "\\1" module_short "${module_line}")
      get_filename_component(dir ${mojom} DIRECTORY)
      get_filename_component(folder ${dir} NAME)
      set(js ${ARG_JS_DIR}/${folder}/${module_short}.mojom-webui.js)
      set(js_runtime ${ARG_JS_DIR}/${folder}/${module_short}_bindings.js)
      list(APPEND outputs ${js} ${js_runtime})
      list(APPEND js_outputs ${js} ${js_runtime})
      set(js_args --js-out ${js} --runtime ${runtime} --runtime-out ${js_runtime})
    endif()
    add_custom_command(
      OUTPUT ${outputs}
      COMMAND Python3::Interpreter ${generator} --mojom ${mojom}
              --source-root ${root} --out-dir ${gen_root} ${js_args}
      DEPENDS ${generator} ${runtime} ${mojom}
      COMMENT "Generating the bindings of ${rel}"
      VERBATIM)
    list(APPEND sources ${gen_root}/${base}.mojom.cc)
  endforeach()
  target_sources(${target} PRIVATE ${sources})
  target_include_directories(${target} PUBLIC ${gen_root})
  target_link_libraries(${target} PUBLIC mojo)
  if(ARG_JS_OUTPUTS)
    set(${ARG_JS_OUTPUTS} ${${ARG_JS_OUTPUTS}} ${js_outputs} PARENT_SCOPE)
  endif()
endfunction()
