package kelm.tessaro;

import android.app.Activity;
import android.content.ActivityNotFoundException;
import android.content.Context;
import android.content.Intent;
import android.net.ConnectivityManager;
import android.net.NetworkInfo;
import android.net.Uri;
import android.util.Log;

/**
 * What the game's platform calls do on a phone. Links open with the platform's intents; the
 * services a publisher brings (adverts, rewarded video, the game service, analytics) are stubs
 * marked PUBLISHER: each says what its SDK is to do there. Calls arrive on the game's thread:
 * anything that touches the screen goes to the UI thread first.
 */
final class AndroidPlatform implements NativeCallback.Platform {
    private static final String TAG = "KelmTessaro";
    private final Activity activity;

    AndroidPlatform(Activity activity) {
        this.activity = activity;
    }

    @Override
    @SuppressWarnings("deprecation") // NetworkInfo still answers on every API level we reach
    public String isNetworked() {
        ConnectivityManager connectivity =
                (ConnectivityManager) activity.getSystemService(Context.CONNECTIVITY_SERVICE);
        NetworkInfo network = connectivity != null ? connectivity.getActiveNetworkInfo() : null;
        return network != null && network.isConnected() ? "1" : "0";
    }

    @Override
    public void openLink(String link) {
        // The game sends only http(s) and store links; anything else is refused here as well.
        final Uri uri = Uri.parse(link);
        final String scheme = uri.getScheme();
        if (!"https".equals(scheme) && !"http".equals(scheme) && !"market".equals(scheme)) {
            Log.w(TAG, "openLink: refused a link of scheme " + scheme);
            return;
        }
        activity.runOnUiThread(() -> {
            try {
                activity.startActivity(new Intent(Intent.ACTION_VIEW, uri));
            } catch (ActivityNotFoundException e) {
                Log.w(TAG, "openLink: nothing opens " + uri);
            }
        });
    }

    // PUBLISHER: game service. Show the platform's achievements screen.
    @Override
    public void showAchievement() {}

    // PUBLISHER: game service. Unlock one achievement, or several joined with "|".
    @Override
    public void unlockAchievement(String identifier) {}

    // PUBLISHER: game service. Reset the player's achievements (sent once, on the first run).
    @Override
    public void resetAchievement() {}

    // PUBLISHER: game service. Show the leaderboards.
    @Override
    public void showLeaderboard() {}

    // PUBLISHER: game service. Submit a best score to a leaderboard.
    @Override
    public void insertTop(String leaderboard, String score) {}

    // PUBLISHER: adverts. Load a banner or interstitial ahead of use.
    @Override
    public void preloadAdmob() {}

    // PUBLISHER: adverts. "1" shows adverts, "0" hides them.
    @Override
    public void setEnableAdmob(String enable) {}

    // PUBLISHER: rewarded video. Load a video of this code ("2" gold, "1" bean, "3" health).
    @Override
    public void preloadVideo(String code) {}

    // PUBLISHER: rewarded video. Play it; when it ends, answer from any thread with
    // NativeCallback.callbackRequestClient(ANSWER_VIDEO_FINISHED, kind, ...) and, if it paid,
    // callbackRequestClient(ANSWER_VIDEO_REWARD, amount, kind, ...).
    @Override
    public void playVideo(String code) {}

    // PUBLISHER: rewarded video. "1" when a video of this code is loaded and may play now.
    @Override
    public String canPlayVideo(String code) {
        return "0";
    }

    // PUBLISHER: analytics. A numbered event of the game with one number beside it.
    @Override
    public void actionType(int type, int extra) {}

    // PUBLISHER: analytics. A named event with a label.
    @Override
    public void sendAction(String event, String label) {}
}
