# Writes, with ImageMagick and cjpeg, the pictures in data/ as the files whose
# point is that a standard tool made them.
#   cmake -DCONVERT=... -DCJPEG=... -DSOURCE_DIR=... -DOUTPUT_DIR=... -P make_tool_images.cmake

file(MAKE_DIRECTORY ${OUTPUT_DIR})

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${ARGN}\nfailed (${result}): ${errors}")
  endif()
endfunction()

set(ppm ${SOURCE_DIR}/pattern.ppm)
set(pgm ${SOURCE_DIR}/pattern.pgm)

# ImageMagick 6 writes rows in memory order and still marks the file
# bottom-left, so the picture is flipped first: the file then holds its bottom
# row first, as a bottom-left TGA should.
run(${CONVERT} ${ppm} -flip -compress none ${OUTPUT_DIR}/bottom_up.tga)
run(${CONVERT} ${ppm} -flip -compress RLE ${OUTPUT_DIR}/run_length.tga)
run(${CONVERT} ${ppm} -flip -alpha set -channel A -evaluate set 50% +channel
    -compress none ${OUTPUT_DIR}/alpha.tga)
# Marked top-left, top row first.
run(${CONVERT} ${ppm} -orient TopLeft -compress none ${OUTPUT_DIR}/top_left.tga)

run(${CJPEG} -quality 100 -grayscale -outfile ${OUTPUT_DIR}/gray.jpg ${pgm})
run(${CJPEG} -quality 100 -sample 1x1 -progressive -outfile ${OUTPUT_DIR}/progressive.jpg ${ppm})
