# The sound helpers every spoken output waits on (WAV image header, play and
# wait, named sounds, the busy test and the stop a waiting key triggers).
add_library(zb_sound_images STATIC ${CMAKE_CURRENT_SOURCE_DIR}/sound_images.cpp
            ${CMAKE_CURRENT_SOURCE_DIR}/device_error_prompt.cpp)
target_link_libraries(zb_sound_images PUBLIC zb_tradutor zb_audio zb_console zb_platform)
