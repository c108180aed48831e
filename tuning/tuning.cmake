# The settings program: its pages' logic (no window), the GTK sheet, the
# program, and its help pages staged in stage/help/.
add_library(cl_tuning STATIC
  ${CMAKE_CURRENT_LIST_DIR}/TuningMIDIDevices.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TuningStore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TuningPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PageSoundAndMIDI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PageMIDIInput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PageScreenResolution.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HelpTopics.cpp)
target_include_directories(cl_tuning PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(cl_tuning PUBLIC cl_registry cl_displayinfo cl_errors cl_midi cl_messagebox)

add_library(cl_tuning_sheet STATIC
  ${CMAKE_CURRENT_LIST_DIR}/GtkControls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TuningSheet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TuningApp.cpp)
target_link_libraries(cl_tuning_sheet PUBLIC cl_tuning PkgConfig::GTK3)

add_executable(clavorune-tuning ${CMAKE_CURRENT_LIST_DIR}/Main.cpp)
target_link_libraries(clavorune-tuning PRIVATE cl_tuning_sheet cl_sdl)

set(CLAVORUNE_HELP_PAGES index.html sound-playback.html midi-input.html screen-mode.html help.css)
foreach(page IN LISTS CLAVORUNE_HELP_PAGES)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/help/${page} ${CLAVORUNE_STAGE_DIR}/help/${page} COPYONLY)
endforeach()
