package org.busgame.testhost;

import java.util.ArrayList;
import java.util.List;

/**
 * A host activity with the seven methods the game calls. It records every call and answers some
 * of them through the native message channel, as the publisher's SDK would.
 */
public class TestActivity {
    private static final List<String> calls = new ArrayList<>();
    public static volatile boolean failInside = false;

    /** Bound by the game to its message queue. */
    public static native void sendMessage(String object, String operation, String argument);

    private static synchronized void record(String method) {
        calls.add(method);
    }

    public static synchronized String takeCalls() {
        String all = String.join(",", calls);
        calls.clear();
        return all;
    }

    public void BlackGameVideo() {
        record("BlackGameVideo");
        sendMessage("AndroidObj", "IsBlack", "true");
    }

    /** The reward is reported from another thread, as an SDK's callback would be. */
    public void GameVideo() throws InterruptedException {
        record("GameVideo");
        Thread reporter = new Thread(() -> sendMessage("AndroidObj", "GameVideoCallBack", ""));
        reporter.start();
        reporter.join();
    }

    public void ChaPing() {
        record("ChaPing");
    }

    public void OnPanelCha() {
        record("OnPanelCha");
    }

    public void KeFu() {
        record("KeFu");
        if (failInside) throw new IllegalStateException("no contact page");
    }

    public void More() {
        record("More");
    }

    /** Sends back text beyond plain ASCII: Chinese, a character outside the BMP, a NUL. */
    public void YinSi() {
        record("YinSi");
        sendMessage("AndroidObj", "Echo", "隐私政策 \uD83D\uDE8C\u0000end");
    }
}
