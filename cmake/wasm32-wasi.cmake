# Builds for WebAssembly (wasm32-wasi) with clang 14 and Debian's WASI C
# library and libc++ (wasi-libc, libc++-14-dev-wasm32,
# libc++abi-14-dev-wasm32, libclang-rt-14-dev-wasm32). Only the WASI headers
# are searched, never the host's. That libc++ is built without exceptions.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(CMAKE_CXX_COMPILER clang++-14)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
# The features beyond the first WebAssembly that Node.js and every current
# browser have: memory.copy and memory.fill, float to integer conversions
# that saturate rather than trap, and sign extension.
# The whole module is optimised at once, when it is linked (-flto).
set(CMAKE_CXX_FLAGS_INIT
    "-nostdlibinc -isystem /usr/include/wasm32-wasi/c++/v1 -idirafter /usr/include/wasm32-wasi -fno-exceptions -mbulk-memory -mnontrapping-fptoint -msign-ext -flto")
# The compile flags reach the link too, where clang finds no use for them.
# At the link, the number texts are inlined into the loops that call them
# for every value, which the default inlining leaves alone: a call costs a
# WebAssembly engine much more than it costs native code (no register
# survives it), and these calls take about an eighth of its time.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wno-unused-command-line-argument -flto -Wl,-mllvm,-inline-threshold=1000")
