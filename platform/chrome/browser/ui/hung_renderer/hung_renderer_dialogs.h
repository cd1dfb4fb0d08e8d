// The process-wide switch that keeps hung renderer dialogs away (set for
// automated runs).
#ifndef CHROME_BROWSER_UI_HUNG_RENDERER_HUNG_RENDERER_DIALOGS_H_
#define CHROME_BROWSER_UI_HUNG_RENDERER_HUNG_RENDERER_DIALOGS_H_

bool AreHungRendererDialogsSuppressed();
void SetHungRendererDialogsSuppressed(bool suppressed);

#endif  // CHROME_BROWSER_UI_HUNG_RENDERER_HUNG_RENDERER_DIALOGS_H_
