# Sourced by the build scripts: compiles through ccache when it is installed, so that a
# second clone or a second build folder on the same machine reuses what was compiled.
# Paths are taken relative to the clone and the build folder is not hashed, so the cache
# serves every clone of the project.
lanciatore=()
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_BASEDIR="$radice"
  export CCACHE_NOHASHDIR=1
  export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-8G}"
  lanciatore=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
