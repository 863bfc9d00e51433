# Compiles a source as the core library does (its include folder of links only): an include of
# core's own layer compiles, an include of symbols does not. Run by CTest with
#   -DCOMPILER=... -DLAYERS=<build>/layers -DSOURCES=<tests/tools/layer_include>
function(compile_as_core source result output)
  execute_process(COMMAND ${COMPILER} -std=c++20 -fsyntax-only -I${LAYERS}/core ${SOURCES}/${source}
                  RESULT_VARIABLE code ERROR_VARIABLE text OUTPUT_QUIET)
  set(${result} ${code} PARENT_SCOPE)
  set(${output} "${text}" PARENT_SCOPE)
endfunction()

compile_as_core(CoreIncludesCore.cpp code text)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "core's own include did not compile:\n${text}")
endif()
compile_as_core(CoreIncludesSymbols.cpp code text)
if(code EQUAL 0)
  message(FATAL_ERROR "core compiled an include of symbols")
endif()
if(NOT text MATCHES "symbols/SymbolRegistry.h")
  message(FATAL_ERROR "core's include of symbols failed for another reason:\n${text}")
endif()
message(STATUS "core cannot include symbols: ${text}")
