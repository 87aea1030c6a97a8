/*
 * Carries calls from the game to the current Java activity and messages from Java back to the live
 * host. invoke() obtains the thread's JNIEnv, finds the activity and calls its method, turning any
 * failure on the way into a HostCallError. In the other direction, registerNatives() binds
 * nativeSendMessage(), which posts to the host in g_live. The constructor sets that pointer and
 * the destructor clears it, both under g_liveMutex.
 */
#include "platform/jni/jni_host.h"

#include <mutex>

#include "platform/log.h"

namespace platform {
namespace {

// Also held during post(), so a host being destroyed waits in its destructor until a message under
// way has been handed over.
std::mutex g_liveMutex;
JniHost* g_live = nullptr;  ///< the host that receives messages from Java

/// Clears the pending Java exception and returns its text ("java.lang.NoSuchMethodError: KeFu").
std::string takeException(JNIEnv* env) {
    jthrowable error = env->ExceptionOccurred();
    if (!error) return "no Java exception";
    // Cleared before the lookups below, since JNI allows few calls while an exception is pending.
    env->ExceptionClear();
    std::string text = "a Java exception";
    jclass type = env->GetObjectClass(error);
    jmethodID toString = type ? env->GetMethodID(type, "toString", "()Ljava/lang/String;") : nullptr;
    if (toString) {
        auto s = static_cast<jstring>(env->CallObjectMethod(error, toString));
        if (!env->ExceptionCheck() && s) text = jstringToUtf8(env, s);
        if (s) env->DeleteLocalRef(s);
    }
    // Looking up or running toString can itself throw; the caller must get the environment back
    // with nothing pending.
    if (env->ExceptionCheck()) env->ExceptionClear();
    if (type) env->DeleteLocalRef(type);
    env->DeleteLocalRef(error);
    return text;
}

void JNICALL nativeSendMessage(JNIEnv* env, jclass, jstring object, jstring operation, jstring argument) {
    // The texts are converted before the lock is taken, so no JNI call runs under it.
    HostMessage m{jstringToUtf8(env, object), jstringToUtf8(env, operation), jstringToUtf8(env, argument)};
    std::lock_guard lock(g_liveMutex);
    if (g_live) g_live->post(std::move(m));
    else logWarning("Host", "message " + m.operation + " for \"" + m.object + "\" dropped: no host bridge is running");
}

}  // namespace

JniHost::JniHost(JavaVM* vm, JniHostConfig config) : vm_(vm), config_(std::move(config)) {
    std::lock_guard lock(g_liveMutex);
    // The newest host takes over the messages from an earlier one.
    g_live = this;
}

JniHost::~JniHost() {
    std::lock_guard lock(g_liveMutex);
    // An older host destroyed after a newer one was created must not cut the newer one off.
    if (g_live == this) g_live = nullptr;
}

bool JniHost::registerNatives(JNIEnv* env, const char* javaClass, const char* method) {
    jclass type = env->FindClass(javaClass);
    if (!type) {
        logError("Host", std::string("cannot bind host messages: class ") + javaClass + ": " + takeException(env));
        return false;
    }
    // The casts are needed where jni.h declares these fields as plain char*. The signature means
    // three strings in, nothing out.
    JNINativeMethod binding{const_cast<char*>(method),
                            const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
                            reinterpret_cast<void*>(&nativeSendMessage)};
    const bool ok = env->RegisterNatives(type, &binding, 1) == JNI_OK;
    if (!ok) logError("Host", std::string("cannot bind host messages to ") + javaClass + "." + method + ": " + takeException(env));
    env->DeleteLocalRef(type);
    return ok;
}

JNIEnv* JniHost::env() {
    JNIEnv* env = nullptr;
    jint rc = vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (rc == JNI_EDETACHED) {
        // The game's thread stays attached from its first call on.
#ifdef __ANDROID__
        rc = vm_->AttachCurrentThread(&env, nullptr);
#else
        // Desktop jni.h takes a void** here, Android's a JNIEnv**.
        rc = vm_->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr);
#endif
    }
    return rc == JNI_OK ? env : nullptr;
}

void JniHost::invoke(const std::string& method) {
    JNIEnv* e = env();
    if (!e) throw HostCallError("host call " + method + ": no Java environment on this thread");

    // An empty text means all went well so far. Failures are noted here rather than thrown at
    // once, so that the handles are released first.
    std::string failure;
    jobject activity = nullptr;
    jclass player = e->FindClass(config_.playerClass.c_str());
    if (!player) {
        failure = "player class " + config_.playerClass + " not found: " + takeException(e);
    } else {
        jfieldID field = e->GetStaticFieldID(player, config_.activityField.c_str(), config_.activitySignature.c_str());
        if (!field) failure = "no activity field " + config_.activityField + ": " + takeException(e);
        else if (activity = e->GetStaticObjectField(player, field); e->ExceptionCheck()) failure = takeException(e);
        else if (!activity) failure = "there is no current activity";
    }
    if (failure.empty()) {
        // The method is looked up in the activity's own runtime class, so one declared in a
        // subclass is found. The id stays valid after the class handle is deleted, because the
        // live activity keeps its class loaded.
        jclass type = e->GetObjectClass(activity);
        jmethodID id = e->GetMethodID(type, method.c_str(), "()V");
        e->DeleteLocalRef(type);
        // CallVoidMethod returns nothing, so the exception check is the only sign that the Java
        // method failed.
        if (!id) failure = takeException(e);
        else if (e->CallVoidMethod(activity, id); e->ExceptionCheck()) failure = "the host's method failed: " + takeException(e);
    }
    // A thread attached from native code has no Java frame whose return would free local
    // references, so they would pile up with each call.
    if (activity) e->DeleteLocalRef(activity);
    if (player) e->DeleteLocalRef(player);
    if (!failure.empty()) throw HostCallError("host call " + method + ": " + failure);
}

}  // namespace platform
