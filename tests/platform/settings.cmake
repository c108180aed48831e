clavorune_add_gtest(test_settings LABELS unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SettingsFileTest.cpp
  LIBS cl_settingsfile)
