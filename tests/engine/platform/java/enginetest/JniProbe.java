package enginetest;

// The Java side of the JNI layer's tests: static methods whose effects the
// native side reads back through getters.
public final class JniProbe {
    private static int bumps = 0;
    private static String lastText = null;
    private static String lastArgs = "";

    private JniProbe() {}

    public static void reset() {
        bumps = 0;
        lastText = null;
        lastArgs = "";
    }

    public static void bump() {
        ++bumps;
    }

    public static int bumps() {
        return bumps;
    }

    public static void remember(String text) {
        lastText = text;
    }

    public static String lastText() {
        return lastText;
    }

    // Returns an object the caller drops.
    public static JniProbe touch() {
        ++bumps;
        return new JniProbe();
    }

    public static void takeAll(boolean flag, int count, float ratio, String text) {
        lastArgs = flag + " " + count + " " + ratio + " " + text;
    }

    public static String lastArgs() {
        return lastArgs;
    }

    public static void fail(String why) {
        ++bumps;
        throw new IllegalStateException(why);
    }

    public static int length(String text) {
        return text == null ? -1 : text.length();
    }
}
