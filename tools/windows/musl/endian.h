// musl's math sources, built with MinGW-w64's headers (scripts/windows-libs), take the byte order
// from <endian.h>, which MinGW-w64 lacks. Windows runs little-endian only.
#define __LITTLE_ENDIAN 1234
#define __BIG_ENDIAN 4321
#define __BYTE_ORDER __LITTLE_ENDIAN
