include_guard(GLOBAL)

# grubble_jni_mangle(OUT CLASS_PATH)
# Sets OUT to the JNI symbol prefix of a Java class ("Java_" + mangled class
# path), so that a native method NAME of that class is OUT_NAME. The class
# path may use slashes or dots ("org/example/Foo_Bar" or "org.example.Foo_Bar").
# Mangling as the JVM looks natives up: '_' becomes "_1", '$' (inner classes)
# "_00024", then each separator '/' becomes '_'. Only ASCII letters, digits,
# '_', '$' and separators are accepted; anything else stops the configure.
function(grubble_jni_mangle out classPath)
  string(REPLACE "." "/" path "${classPath}")
  if(NOT path MATCHES "^[A-Za-z_$][A-Za-z0-9_$]*(/[A-Za-z_$][A-Za-z0-9_$]*)*$")
    message(FATAL_ERROR "Not a Java class path usable for JNI natives: '${classPath}'")
  endif()
  string(REPLACE "_" "_1" mangled "${path}")
  string(REPLACE "$" "_00024" mangled "${mangled}")
  string(REPLACE "/" "_" mangled "${mangled}")
  set(${out} "Java_${mangled}" PARENT_SCOPE)
endfunction()
