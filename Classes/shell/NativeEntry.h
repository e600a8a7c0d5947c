#pragma once

// The library's way in from the Java part (defined in NativeEntry.cpp).

#include <jni.h>

// The engine renderer's initialisation entry, exported also as the renderer
// class's nativeInit. The first call sets the frame size in pixels and
// launches the application; later calls mean the GL context was re-created.
// The hosts call it the same way (with null JNI arguments).
extern "C" JNIEXPORT void JNICALL RendererInitEntry(JNIEnv* env, jobject thiz, jint width, jint height);
