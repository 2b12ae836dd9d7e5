# cmake -DSYMBOL=name -DINPUT=file -DOUTPUT=out.cpp -P embed_file.cmake
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT}
"// Generated from ${INPUT}; do not edit.\n"
"#include <cstdint>\n#include <span>\n\n"
"namespace assets {\n"
"namespace {\nconst std::uint8_t kData[${size}] = {\n${bytes}\n};\n}  // namespace\n"
"std::span<const std::uint8_t> ${SYMBOL}() { return {kData, sizeof kData}; }\n"
"}  // namespace assets\n")
