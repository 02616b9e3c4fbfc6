package kelm.tessaro;

import android.os.Build;
import android.os.Bundle;
import android.view.KeyEvent;
import android.window.OnBackInvokedCallback;
import android.window.OnBackInvokedDispatcher;

import org.libsdl.app.SDLActivity;

/**
 * The game's activity: SDL's Android port makes the surface, turns touches, keys and the app's
 * life into SDL events and runs the game's SDL_main from libkelmtessaro.so on its own thread.
 * The back key is the game's on every screen, home included, so that a second back there quits
 * (the game ends SDL_main, and SDL finishes the activity).
 */
public class TessaroActivity extends SDLActivity {
    private OnBackInvokedCallback backToGame;

    @Override
    protected String[] getLibraries() {
        // SDL first (it has its own JNI_OnLoad), the game last; the mixer and libcurl are
        // opened by the game when it first plays a sound or starts a download.
        return new String[] {"c++_shared", "SDL2", "SDL2_image", "SDL2_ttf", "kelmtessaro"};
    }

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        NativeCallback.setPlatform(new AndroidPlatform(this));
        super.onCreate(savedInstanceState);
        if (Build.VERSION.SDK_INT >= 33) {
            // With the predictive back gesture the system sends no back key to an app that asks
            // for the gesture; it calls this instead, and the game gets its key as before.
            backToGame = () -> {
                SDLActivity.onNativeKeyDown(KeyEvent.KEYCODE_BACK);
                SDLActivity.onNativeKeyUp(KeyEvent.KEYCODE_BACK);
            };
            getOnBackInvokedDispatcher().registerOnBackInvokedCallback(
                    OnBackInvokedDispatcher.PRIORITY_DEFAULT, backToGame);
        }
    }

    @Override
    protected void onDestroy() {
        if (backToGame != null) {
            getOnBackInvokedDispatcher().unregisterOnBackInvokedCallback(backToGame);
            backToGame = null;
        }
        NativeCallback.setPlatform(null);
        super.onDestroy();
    }
}
