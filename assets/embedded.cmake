lab8_embed(WorksheetJpeg ${CMAKE_SOURCE_DIR}/assets/worksheet.jpg)
lab8_embed(EmblemJpeg ${CMAKE_SOURCE_DIR}/assets/emblem.jpg)
