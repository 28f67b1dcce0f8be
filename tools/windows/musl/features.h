// musl's math sources mark their helpers "hidden", a macro of musl's own <features.h>, which
// MinGW-w64's headers never include (scripts/windows-libs includes this first). Windows objects
// know no symbol visibility: the helpers are made local once the library is put together.
#define hidden
