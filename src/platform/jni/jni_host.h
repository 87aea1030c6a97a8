#pragma once
// The host bridge on Android: calls go to the host's current activity through JNI, messages come
// back through a native method that the host's Java side calls.
//
// Each call, on the thread that runs the game:
//   1. find the player class and read its static field holding the current activity;
//   2. look up the activity's method `name()V` and call it;
//   3. release the activity handle, then the class handle (also when step 2 failed);
//   4. if step 1 or 2 failed, clear the pending Java exception and throw HostCallError saying what
//      it was (NoSuchMethodError, an exception thrown inside the host, no activity).
// Handles are obtained anew for every call and never cached.
//
// Class lookup goes through FindClass, which sees the application's classes only on a thread
// running under a Java frame (the game thread inside its native entry point); the desktop test
// creates its own JVM with the classes on its class path.
#include <jni.h>

#include <string>

#include "platform/host.h"

namespace platform {

struct JniHostConfig {
    std::string playerClass;                               ///< JNI class name, e.g. "org/busgame/host/GamePlayer"
    std::string activityField = "currentActivity";         ///< static field of the player class
    std::string activitySignature = "Landroid/app/Activity;";  ///< that field's JNI type
};

class JniHost : public HostBridge {
public:
    JniHost(JavaVM* vm, JniHostConfig config);
    ~JniHost() override;
    JniHost(const JniHost&) = delete;
    JniHost& operator=(const JniHost&) = delete;

    /// Binds `static native void <method>(String object, String operation, String argument)` of
    /// `javaClass` to the message queue of the live JniHost (messages arriving while none is
    /// alive are dropped with a log line). Returns false, with the Java exception cleared and
    /// logged, when the class or method is missing.
    static bool registerNatives(JNIEnv* env, const char* javaClass, const char* method = "sendMessage");

protected:
    void invoke(const std::string& method) override;

private:
    JNIEnv* env();

    JavaVM* vm_;
    JniHostConfig config_;
};

/// UTF-16 text of a Java string as UTF-8 (unpaired surrogates become U+FFFD). Null gives "".
std::string jstringToUtf8(JNIEnv* env, jstring text);

}  // namespace platform
