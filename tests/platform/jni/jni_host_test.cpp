// The JNI host bridge against a real JVM (one per test process) and a small Java host.
#include <gtest/gtest.h>

#include <cstdarg>
#include <mutex>
#include <thread>

#include "platform/engine.h"
#include "platform/host/desktop_host.h"
#include "platform/jni/jni_host.h"
#include "platform/log.h"

using platform::HostCallError;
using platform::JniHost;

namespace {

// Class name in the slash form that FindClass and registerNatives take; a field descriptor wraps
// the same name in L and a semicolon.
constexpr const char* kActivityClass = "org/busgame/testhost/TestActivity";

// Guards g_jvmOutput, because the JVM may print from threads of its own while a test reads the
// text.
std::mutex g_outputMutex;
std::string g_jvmOutput;  ///< what the JVM printed (its -Xcheck:jni warnings among it)

// Stands in for vfprintf inside the JVM. It returns the full formatted length even where the
// stored text was cut, as vfprintf's contract asks.
jint JNICALL captureOutput(FILE*, const char* format, va_list args) {
    char buffer[4096];
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    std::lock_guard lock(g_outputMutex);
    // vsnprintf reports the length the whole text would have had: for a 5000-character message n
    // is 5000, but the buffer holds 4095 characters and a terminator. The minimum keeps append
    // inside the buffer, and a negative n, an encoding error, appends nothing.
    g_jvmOutput.append(buffer, n > 0 ? std::min<size_t>(n, sizeof buffer - 1) : 0);
    return n;
}

// Hands over the text and leaves the buffer empty under one lock, so a line printed meanwhile
// lands in this result or the next one and is not lost.
std::string takeJvmOutput() {
    std::lock_guard lock(g_outputMutex);
    return std::exchange(g_jvmOutput, {});
}

// Starts the JVM on the first call and returns the same pointer from then on, since a process can
// hold only one. A failed start is remembered too: later calls return null without trying again.
JavaVM* jvm() {
    static JavaVM* vm = [] {
        // Must stay alive until JNI_CreateJavaVM returns, because the first option points into
        // this string's buffer.
        std::string classPath = std::string("-Djava.class.path=") + TEST_HOST_JAR;
        // -Xrs keeps the JVM from claiming some of the process's signals, -Xcheck:jni makes it
        // print warnings about wrong JNI use, and the vfprintf entry sends that printing to
        // captureOutput, where a test can look at it.
        JavaVMOption options[] = {{const_cast<char*>(classPath.c_str()), nullptr},
                                  {const_cast<char*>("-Xrs"), nullptr},
                                  {const_cast<char*>("-Xcheck:jni"), nullptr},
                                  {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&captureOutput)}};
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        // Has to match the length of options; the JVM reads exactly this many entries.
        args.nOptions = 4;
        args.options = options;
        JavaVM* created = nullptr;
        JNIEnv* env = nullptr;
        if (JNI_CreateJavaVM(&created, reinterpret_cast<void**>(&env), &args) != JNI_OK) return static_cast<JavaVM*>(nullptr);
        // Done once, together with the start, so each test finds the activity class ready. A
        // failure counts as a failed start and gives null.
        if (!JniHost::registerNatives(env, kActivityClass)) return static_cast<JavaVM*>(nullptr);
        return created;
    }();
    return vm;
}

// Gives the calling thread's JNIEnv. GetEnv attaches nothing, so this works on the thread that
// created the JVM, which is attached from the start, and yields null on a thread that is not
// attached. jvm() must not be null here.
JNIEnv* env() {
    JNIEnv* e = nullptr;
    jvm()->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_8);
    return e;
}

/// Receives the host's messages as the bridge component would.
struct MessageRecorder : platform::Component {
    // One entry per delivered message, in order of arrival. Echo stores its argument bare while
    // the other two write their own name, so a test can tell which operation ran.
    std::vector<std::string> received;
    void GameVideoCallBack() { received.push_back("GameVideoCallBack"); }
    void IsBlack(std::string arg) { received.push_back("IsBlack(" + arg + ")"); }
    void Echo(std::string arg) { received.push_back(arg); }
    // The strings are the operation names a message from Java carries; an operation missing here
    // could not be reached by name.
    static void reflect(platform::Reflect<MessageRecorder>& r) {
        r.op("GameVideoCallBack", &MessageRecorder::GameVideoCallBack)
            .op("IsBlack", &MessageRecorder::IsBlack)
            .op("Echo", &MessageRecorder::Echo);
    }
};

class JniHostTest : public ::testing::Test {
protected:
    // The order matters: the JVM comes first because all the rest needs it, and the record of
    // calls and the JVM output are drained last. Both outlive a single test, so leftovers would
    // otherwise show up in the next test's comparisons.
    void SetUp() override {
        // A failed ASSERT in SetUp also keeps the test body from running, so no test goes on with
        // a null JVM.
        ASSERT_NE(jvm(), nullptr) << "the JVM did not start: " << takeJvmOutput();
        platform::registerComponent<MessageRecorder>("MessageRecorder");
        // The object's name is the address that messages from Java use, so it has to be exactly
        // AndroidObj.
        recorder = engine.createObject("AndroidObj").addComponent<MessageRecorder>();
        setActivity(true);
        // Ownership of the bridge moves to installHost. The cast holds because the installed host
        // is the JniHost made in this very expression.
        host = &static_cast<JniHost&>(platform::installHost(engine, std::make_unique<JniHost>(jvm(), config())));
        takeCalls();
        takeJvmOutput();
    }

    // Names the class holding the current activity, its static field and the field's type
    // descriptor. setActivity writes that same field, so the two must be changed together.
    static platform::JniHostConfig config() {
        return {"org/busgame/testhost/HostPlayer", "currentActivity", "Lorg/busgame/testhost/TestActivity;"};
    }

    /// Puts a new activity into HostPlayer.currentActivity, or null.
    void setActivity(bool present) {
        JNIEnv* e = env();
        jclass player = e->FindClass("org/busgame/testhost/HostPlayer");
        jclass activityClass = e->FindClass(kActivityClass);
        jfieldID field = e->GetStaticFieldID(player, "currentActivity", "Lorg/busgame/testhost/TestActivity;");
        jobject activity = present ? e->NewObject(activityClass, e->GetMethodID(activityClass, "<init>", "()V")) : nullptr;
        // Checked before the field is written, because most JNI functions must not be called while
        // a Java exception is pending.
        EXPECT_FALSE(e->ExceptionCheck());
        e->SetStaticObjectField(player, field, activity);
        // The static field keeps the activity alive from here on. The local references are
        // released by hand because this thread has no Java frame whose return would free them, so
        // they would pile up over the tests.
        if (activity) e->DeleteLocalRef(activity);
        e->DeleteLocalRef(activityClass);
        e->DeleteLocalRef(player);
    }

    // The flag is static in the Java class: it survives a change of activity and even the end of a
    // test, so whoever sets it must reset it.
    void setFailInside(bool fail) {
        JNIEnv* e = env();
        jclass type = e->FindClass(kActivityClass);
        e->SetStaticBooleanField(type, e->GetStaticFieldID(type, "failInside", "Z"), fail);
        e->DeleteLocalRef(type);
    }

    /// The calls the Java side recorded since the last look, comma-separated.
    std::string takeCalls() {
        JNIEnv* e = env();
        jclass type = e->FindClass(kActivityClass);
        // A static method, so the record can be read even while the current activity is null. The
        // Java side is emptied by the read.
        auto text = static_cast<jstring>(e->CallStaticObjectMethod(type, e->GetStaticMethodID(type, "takeCalls", "()Ljava/lang/String;")));
        EXPECT_FALSE(e->ExceptionCheck());
        std::string out = platform::jstringToUtf8(e, text);
        e->DeleteLocalRef(text);
        e->DeleteLocalRef(type);
        return out;
    }

    // Declared before the engine, so it is constructed first and destroyed last and can catch what
    // the engine logs from start to shutdown.
    platform::LogCapture logs;
    platform::Engine engine;
    // Borrowed from the engine, which owns the component; not to be deleted here.
    MessageRecorder* recorder = nullptr;
    // Borrowed as well, and valid only until another host is installed, since that destroys this
    // one.
    JniHost* host = nullptr;
};

// One joined string checks three things at once: every name arrived, none arrived twice, and the
// order was kept.
TEST_F(JniHostTest, TheSevenMethodsReachTheActivity) {
    for (const char* m : {"BlackGameVideo", "GameVideo", "ChaPing", "OnPanelCha", "KeFu", "More", "YinSi"})
        EXPECT_NO_THROW(host->call(m)) << m;
    EXPECT_EQ(takeCalls(), "BlackGameVideo,GameVideo,ChaPing,OnPanelCha,KeFu,More,YinSi");
    EXPECT_EQ(takeJvmOutput(), "") << "-Xcheck:jni found nothing to warn about";
}

TEST_F(JniHostTest, MessagesFromJavaThreadsArriveOnTheMainThread) {
    host->call("GameVideo");       // answers from a Java thread of its own
    host->call("BlackGameVideo");  // answers from the calling thread, inside the call
    host->call("YinSi");
    // Delivery waits for engine.frame, so the recorder is changed on the test's own thread only
    // and needs no lock.
    EXPECT_TRUE(recorder->received.empty()) << "queued, not delivered inside the call";
    engine.frame(1.f / 60.f);
    // The last text mixes Chinese characters, an emoji that Java holds as two UTF-16 units, and a
    // zero byte, which JNI's own modified UTF-8 would encode differently from plain UTF-8. The
    // length from sizeof minus 1 drops the terminator but keeps the inner zero, where a plain
    // const char* would end the string.
    EXPECT_EQ(recorder->received, (std::vector<std::string>{"GameVideoCallBack", "IsBlack(true)",
                                                            std::string("隐私政策 🚌\0end", sizeof("隐私政策 🚌\0end") - 1)}));
}

TEST_F(JniHostTest, FailuresAreReportedClearedAndLeaveTheBridgeUsable) {
    struct Case {
        const char* method;
        // Brings the Java side into the failing state just before the call; the loop undoes it
        // afterwards for every case alike.
        std::function<void()> arrange;
        const char* expected;  ///< part of the error
    };
    // Three different places to fail: the method lookup, the Java method's own body, and the
    // missing activity before any method is looked up.
    const Case cases[] = {
        {"NoSuchMethod", [] {}, "java.lang.NoSuchMethodError: NoSuchMethod"},
        {"KeFu", [this] { setFailInside(true); }, "java.lang.IllegalStateException: no contact page"},
        {"ChaPing", [this] { setActivity(false); }, "there is no current activity"},
    };
    for (const Case& c : cases) {
        c.arrange();
        try {
            host->call(c.method);
            // Reached only when the call returned normally, which is the wrong outcome here.
            ADD_FAILURE() << c.method << " did not fail";
        } catch (const HostCallError& e) {
            // The message has to give both the cause and the method asked for, so a log line is
            // enough to find the failing call.
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.method), std::string::npos) << e.what();
        }
        // A pending exception left behind would make the following JNI calls on this thread
        // invalid, including those in setActivity.
        EXPECT_FALSE(env()->ExceptionCheck()) << c.method << ": the Java exception was cleared";
        setFailInside(false);
        setActivity(true);
        EXPECT_NO_THROW(host->call("More")) << "after " << c.method;
    }
    // Per case: NoSuchMethod leaves no record, then More; KeFu is recorded before it throws, then
    // More; ChaPing finds no activity and leaves no record, then More. That gives
    // More,KeFu,More,More.
    EXPECT_EQ(takeCalls(), "More,KeFu,More,More");

    // Constructing a bridge with a missing class succeeds; the error appears at the first call,
    // which is why only the call sits in the try block.
    JniHost wrongClass(jvm(), {"org/busgame/testhost/Missing", "currentActivity", "Ljava/lang/Object;"});
    try {
        wrongClass.call("More");
        ADD_FAILURE() << "a missing player class did not fail";
    } catch (const HostCallError& e) {
        EXPECT_NE(std::string(e.what()).find("org/busgame/testhost/Missing not found"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(env()->ExceptionCheck());
}

/// A JavaVM whose JNIEnv counts the local references handed out and released, forwarding every
/// function the bridge uses to the real JVM (the others are left empty: using one would crash).
class CountingJni {
public:
    // The entries of a JNI table are plain function pointers, so the lambdas cannot capture this
    // and reach the object through self_. Hence only one CountingJni may exist at a time, and only
    // on the constructing thread, whose JNIEnv is kept in real_.
    explicit CountingJni(JavaVM* realVm) {
        realVm->GetEnv(reinterpret_cast<void**>(&real_), JNI_VERSION_1_8);
        self_ = this;
        // Functions that return a local reference pass it through made() with a label saying what
        // it is; the tests compare these labels, not the handles.
        table_.FindClass = [](JNIEnv*, const char* n) -> jclass { return self_->made(real()->FindClass(n), "class"); };
        table_.GetObjectClass = [](JNIEnv*, jobject o) -> jclass { return self_->made(real()->GetObjectClass(o), "type"); };
        table_.GetStaticObjectField = [](JNIEnv*, jclass c, jfieldID f) -> jobject {
            return self_->made(real()->GetStaticObjectField(c, f), "activity");
        };
        table_.ExceptionOccurred = [](JNIEnv*) -> jthrowable { return self_->made(real()->ExceptionOccurred(), "exception"); };
        // The variadic CallObjectMethod of the C++ JNIEnv packs its arguments into a va_list and
        // goes through this V entry, so this is the one to replace.
        table_.CallObjectMethodV = [](JNIEnv*, jobject o, jmethodID m, va_list a) -> jobject {
            return self_->made(real()->functions->CallObjectMethodV(real(), o, m, a), "text");
        };
        table_.DeleteLocalRef = [](JNIEnv*, jobject o) {
            self_->released(o);
            real()->DeleteLocalRef(o);
        };
        // From here on the functions return IDs, plain values or nothing. No local reference is
        // created, so they are forwarded uncounted.
        table_.GetStaticFieldID = [](JNIEnv*, jclass c, const char* n, const char* s) { return real()->GetStaticFieldID(c, n, s); };
        table_.GetMethodID = [](JNIEnv*, jclass c, const char* n, const char* s) { return real()->GetMethodID(c, n, s); };
        table_.CallVoidMethodV = [](JNIEnv*, jobject o, jmethodID m, va_list a) { real()->functions->CallVoidMethodV(real(), o, m, a); };
        table_.ExceptionCheck = [](JNIEnv*) { return real()->ExceptionCheck(); };
        table_.ExceptionClear = [](JNIEnv*) { real()->ExceptionClear(); };
        table_.GetStringLength = [](JNIEnv*, jstring s) { return real()->GetStringLength(s); };
        table_.GetStringRegion = [](JNIEnv*, jstring s, jsize at, jsize n, jchar* out) { real()->GetStringRegion(s, at, n, out); };
        env_.functions = &table_;
        // Unlike table_, this table begins as a copy of the real one, and only GetEnv is replaced.
        vmTable_ = *realVm->functions;
        // Reports success with the counting env whatever version is asked for, so the bridge takes
        // the thread as attached and its JNI calls run through table_.
        vmTable_.GetEnv = [](JavaVM*, void** out, jint) -> jint {
            *out = &self_->env_;
            return JNI_OK;
        };
        vm_.functions = &vmTable_;
    }
    // The lambdas have no object to reach after this, so a host using vm() must be gone, or at
    // least idle, by then.
    ~CountingJni() { self_ = nullptr; }

    JavaVM* vm() { return &vm_; }
    /// References handed out and not yet released, by what they are.
    std::vector<std::string> live() const {
        std::vector<std::string> out;
        for (auto& [ref, what] : live_) out.push_back(what);
        return out;
    }
    /// What was released, in order.
    std::vector<std::string> releases;

private:
    static JNIEnv* real() { return self_->real_; }
    // Passes the reference through unchanged so the lambdas can wrap a call in it. Null is not
    // counted: no reference was handed out, and none has to be released.
    template <class R>
    R made(R ref, const char* what) {
        if (ref) live_.emplace_back(ref, what);
        return ref;
    }
    // Removes the first entry with the same handle. Erasing matters because the JVM may give the
    // same handle value out again after a release.
    void released(jobject ref) {
        for (auto it = live_.begin(); it != live_.end(); ++it)
            if (it->first == ref) {
                releases.push_back(it->second);
                live_.erase(it);
                return;
            }
        // A handle that is not in the list was released twice or never came through made(); the
        // label makes that visible in releases.
        releases.push_back("unknown");
    }

    static inline CountingJni* self_ = nullptr;
    JNIEnv* real_ = nullptr;
    JNINativeInterface_ table_{};
    JNIEnv env_{};
    JNIInvokeInterface_ vmTable_{};
    JavaVM vm_{};
    std::vector<std::pair<jobject, std::string>> live_;
};

TEST_F(JniHostTest, EveryCallReleasesEveryLocalReference) {
    // Declared before countedHost so that it is destroyed after it; the host holds a pointer into
    // this object.
    CountingJni counting(jvm());
    JniHost countedHost(counting.vm(), config());
    struct Case {
        const char* method;
        std::function<void()> arrange;
        bool fails;
    };
    const Case cases[] = {
        {"ChaPing", [] {}, false},
        {"NoSuchMethod", [] {}, true},
        {"KeFu", [this] { setFailInside(true); }, true},
        {"More", [this] { setActivity(false); }, true},
    };
    for (const Case& c : cases) {
        c.arrange();
        // The arrange step uses the real JNIEnv and is not counted. Only releases is cleared:
        // live() has to come out empty by itself after each case.
        counting.releases.clear();
        if (c.fails) EXPECT_THROW(countedHost.call(c.method), HostCallError) << c.method;
        else EXPECT_NO_THROW(countedHost.call(c.method)) << c.method;
        EXPECT_TRUE(counting.live().empty()) << c.method << " kept " << ::testing::PrintToString(counting.live());
        // The label "class" comes from FindClass alone; the class of the activity object is
        // labelled "type".
        EXPECT_EQ(counting.releases.back(), "class") << c.method << ": the class handle is released last";
        auto activity = std::find(counting.releases.begin(), counting.releases.end(), "activity");
        // Both sides are booleans: an activity release may be missing for More and for no other
        // case, because there the field is null and no reference was handed out. The std::string
        // makes this a comparison of text, not of pointers.
        EXPECT_EQ(activity == counting.releases.end(), c.method == std::string("More")) << c.method;
        setFailInside(false);
        setActivity(true);
    }
    // KeFu is recorded before it throws. NoSuchMethod has no Java method to record it, and More
    // finds no activity.
    EXPECT_EQ(takeCalls(), "ChaPing,KeFu");
}

TEST_F(JniHostTest, MessagesAfterTheBridgeIsGoneAreDropped) {
    // The engine, the AndroidObj object and its recorder stay, so an empty record later can only
    // mean that the message was dropped.
    platform::installHost(engine, std::make_unique<platform::DesktopHost>());  // the JniHost is destroyed
    JNIEnv* e = env();
    jclass type = e->FindClass(kActivityClass);
    jstring object = e->NewStringUTF("AndroidObj"), operation = e->NewStringUTF("IsBlack"), arg = e->NewStringUTF("true");
    e->CallStaticVoidMethod(type, e->GetStaticMethodID(type, "sendMessage", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
                            object, operation, arg);
    // Dropping must not surface as an exception in the Java code that sent the message.
    EXPECT_FALSE(e->ExceptionCheck());
    for (jobject r : {jobject(type), jobject(object), jobject(operation), jobject(arg)}) e->DeleteLocalRef(r);
    // Runs a frame so that a message queued by mistake would be delivered and noticed by the next
    // check.
    engine.frame(1.f / 60.f);
    EXPECT_TRUE(recorder->received.empty());
    EXPECT_TRUE(logs.contains("message IsBlack for \"AndroidObj\" dropped: no host bridge is running"));
}

}  // namespace
