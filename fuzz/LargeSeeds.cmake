# Writes the large seeds of the fuzz corpora: documents of some BYTES bytes whose containers
# hold many thousands of siblings, the shape that once made reading quadratic. The build
# writes them at about 500 KB (BYTES=500000) for the replay tests (fuzz_replay_<target>_large)
# and for fuzzing with -max_len=524288 (README.md).
#
#   cmake -DOUT=<dir> [-DBYTES=500000] -P fuzz/LargeSeeds.cmake
# writes <dir>/<target>/large_* for every target.

if(NOT OUT)
  message(FATAL_ERROR "LargeSeeds.cmake: pass -DOUT=<directory>")
endif()
if(NOT BYTES)
  set(BYTES 500000)
endif()

# <file> holds <head>, then <item> repeated (comma-separated) to about BYTES bytes, then <tail>.
function(vorn_large_seed file head item tail)
  string(LENGTH "${head}${tail}" fixed)
  string(LENGTH "${item}," step)
  math(EXPR count "(${BYTES} - ${fixed}) / ${step}")
  if(count LESS 1)
    set(count 1)
  endif()
  math(EXPR rest "${count} - 1")
  string(REPEAT "${item}," ${rest} body)
  get_filename_component(folder "${OUT}/${file}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  file(WRITE "${OUT}/${file}" "${head}${body}${item}${tail}")
endfunction()

set(scene "{\"format\":\"vorn.scene\",\"version\":1,\"name\":\"Crowd\",\"objects\":[")
vorn_large_seed(scene_loader/large_sibling_objects "${scene}" "{}" "]}")
vorn_large_seed(scene_loader/large_named_objects "${scene}" "{\"name\":\"member\",\"layer\":1,\"children\":[]}" "]}")

vorn_large_seed(action_json/large_sibling_actions "{\"_serializedActions\":[" "{}" "]}")
vorn_large_seed(action_json/large_actions "{\"_serializedActions\":["
                "{\"NodeTypeName\":\"Vorn.Fuzz.SampleAction\",\"SerializedData\":\"{\\\"count\\\":2}\"}" "]}")

set(asset "{\"format\":\"vorn.asset\",\"version\":1,\"type\":\"Vorn.Fuzz.SampleAsset\",\"fields\":{\"entries\":[")
vorn_large_seed(asset_loader/large_sibling_entries "${asset}" "{}" "]}}")
vorn_large_seed(asset_loader/large_entries "${asset}" "{\"a\":1,\"b\":\"x\",\"c\":[0.5]}" "]}}")
