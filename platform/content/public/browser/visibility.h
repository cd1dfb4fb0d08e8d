/*
 * Names three visibility states with fixed values, from hidden to visible.
 */
#ifndef CONTENT_PUBLIC_BROWSER_VISIBILITY_H_
#define CONTENT_PUBLIC_BROWSER_VISIBILITY_H_

namespace content {

enum class Visibility { HIDDEN = 0, OCCLUDED = 1, VISIBLE = 2 };

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_VISIBILITY_H_
