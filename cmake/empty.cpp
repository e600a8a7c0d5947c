// The JNI shared library is made of the game and engine archives only.
