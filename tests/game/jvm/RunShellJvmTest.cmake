# Runs the JVM test driver: cmake -DJAVA=... -DCLASSES=... -DLIBRARY=...
# -DDATA_DIR=... [-DPRELOAD=libasan.so] -P RunShellJvmTest.cmake
file(REMOVE_RECURSE ${DATA_DIR})
file(MAKE_DIRECTORY ${DATA_DIR})

# Frames of 1/60 s whatever time passes between the driver's calls.
set(env GRUBBLESTOMPS_DATA_DIR=${DATA_DIR} GRUBBLESTOMPS_FRAME_SECONDS=0.016666666666666666 SDL_VIDEODRIVER=dummy
        SDL_AUDIODRIVER=dummy)
if(PRELOAD)
  list(APPEND env LD_PRELOAD=${PRELOAD} ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1:detect_leaks=0)
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env ${env}
          ${JAVA} -Xcheck:jni -Xrs -Xmx128m -XX:+UseSerialGC -cp ${CLASSES} grubbletest.ShellJvmTest ${LIBRARY} ${DATA_DIR}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "ShellJvmTest failed (${result})")
endif()
