#pragma once

// What the desktop and headless hosts set up for themselves, done for the
// library when the Java part loads it: the writable directory with the
// settings file, and the resource folders. Only what is still unset is set,
// so a host that prepared the engine keeps its own.
//
// The writable directory is $GRUBBLESTOMPS_DATA_DIR when set, else the
// working directory. Resources come from the build's resource folder or a
// `resources/` folder next to the program.
//
// Frames last the real time between the renderer's calls. When
// $GRUBBLESTOMPS_FRAME_SECONDS holds a positive number, every frame lasts
// that long instead, so a program that drives the renderer's calls itself
// (the JVM test) gets the same game each run.
class JavaHost {
public:
    // The variable naming the writable directory.
    static constexpr const char* dataDirVariable = "GRUBBLESTOMPS_DATA_DIR";
    // The variable giving a fixed frame length in seconds.
    static constexpr const char* frameSecondsVariable = "GRUBBLESTOMPS_FRAME_SECONDS";

    // Called from JNI_OnLoad, on the Java thread that loads the library.
    static void prepare();
};
