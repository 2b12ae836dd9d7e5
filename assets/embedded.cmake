lab8_embed(WorksheetJpeg ${CMAKE_SOURCE_DIR}/assets/worksheet.jpg)
lab8_embed(EmblemJpeg ${CMAKE_SOURCE_DIR}/assets/emblem.jpg)
if(LAB8_CARRIED_FONTS)
  lab8_embed(LiberationSansRegular ${CMAKE_SOURCE_DIR}/assets/fonts/LiberationSans-Regular.ttf)
  lab8_embed(LiberationSansBold ${CMAKE_SOURCE_DIR}/assets/fonts/LiberationSans-Bold.ttf)
  lab8_embed(LiberationSansNarrowBoldItalic
             ${CMAKE_SOURCE_DIR}/assets/fonts/LiberationSansNarrow-BoldItalic.ttf)
endif()
