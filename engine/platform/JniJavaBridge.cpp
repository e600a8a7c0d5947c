/*
 * Makes outbound calls into the Java VM through JNI. callStatic checks the signature, looks the
 * method up, converts the arguments, calls, takes any exception and then deletes the local
 * references it holds. The order matters: the untyped jvalue array is only right for the method
 * once the signature check has passed.
 */
#include "engine/platform/JniJavaBridge.h"

#include "engine/base/Log.h"
#include "engine/platform/JniLayer.h"

#include <vector>

namespace engine {

bool JniJavaBridge::callStatic(const JavaCall& call) {
    std::string problem;
    if (!javaCallFitsSignature(call, &problem)) {
        log("Java call %s.%s %s not made: %s", call.classPath.c_str(), call.method.c_str(), call.signature.c_str(),
            problem.c_str());
        return false;
    }
    jni::StaticMethodInfo info;
    // A failed lookup leaves nothing to release, so returning straight away is fine.
    if (!jni::getStaticMethodInfo(info, call.classPath.c_str(), call.method.c_str(), call.signature.c_str()))
        return false;
    JNIEnv* env = info.env;

    std::vector<jvalue> values(call.args.size());
    std::vector<jstring> strings;
    bool argsReady = true;
    for (std::size_t i = 0; i < call.args.size() && argsReady; ++i) {
        const JavaArg& arg = call.args[i];
        switch (arg.index()) {
        case 0:
            values[i].z = std::get<bool>(arg) ? JNI_TRUE : JNI_FALSE;
            break;
        case 1:
            values[i].i = std::get<int>(arg);
            break;
        case 2:
            values[i].f = std::get<float>(arg);
            break;
        default: {
            jstring text = jni::newJavaString(env, std::get<std::string>(arg));
            if (!text) {
                argsReady = false;
                // This leaves only the switch; the cleared argsReady is what ends the loop.
                break;
            }
            strings.push_back(text);
            values[i].l = text;
        }
        }
    }

    if (argsReady) {
        if (call.returns == JavaCall::Object) {
            jobject result = env->CallStaticObjectMethodA(info.classId, info.methodId, values.data());
            if (result) env->DeleteLocalRef(result);
        } else {
            env->CallStaticVoidMethodA(info.classId, info.methodId, values.data());
        }
        // Taken before anything else uses the environment, since most JNI functions may not run
        // with an exception pending. A method that threw was still called, so the result stays
        // true.
        if (auto thrown = jni::takePendingException(env))
            log("Java call %s.%s threw %s (cleared)", call.classPath.c_str(), call.method.c_str(), thrown->c_str());
    } else {
        log("Java call %s.%s not made: a string argument could not be made", call.classPath.c_str(),
            call.method.c_str());
    }

    // This also runs when a later string failed, freeing those made before it. On a native thread
    // that stays attached, local references would otherwise pile up until it detaches.
    for (jstring text : strings)
        env->DeleteLocalRef(text);
    jni::releaseMethodInfo(info);
    // The method was found, so the call was made unless a string argument
    // couldn't be.
    return argsReady;
}

} // namespace engine
