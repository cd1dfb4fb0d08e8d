// The non-client hit-test codes of a window's points.
#ifndef UI_BASE_HIT_TEST_H_
#define UI_BASE_HIT_TEST_H_

enum HitTestCompat {
  HTNOWHERE = 0,
  HTCLIENT = 1,
  HTCAPTION = 2,
  HTMINBUTTON = 8,
  HTMAXBUTTON = 9,
  HTCLOSE = 20,
};

#endif  // UI_BASE_HIT_TEST_H_
