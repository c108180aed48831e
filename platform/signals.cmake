# The signal translator of the entry thread.
add_library(cl_signals STATIC ${CMAKE_CURRENT_LIST_DIR}/SignalTranslator.cpp)
target_include_directories(cl_signals PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(cl_signals PUBLIC cl_errors Threads::Threads)
