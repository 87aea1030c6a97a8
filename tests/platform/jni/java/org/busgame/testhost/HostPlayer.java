package org.busgame.testhost;

/** Stands in for the platform's player class: it holds the host's current activity. */
public final class HostPlayer {
    public static TestActivity currentActivity;

    private HostPlayer() {}
}
