// Starts Debian's Chromium headless through puppeteer-core for the page-script
// tests; nothing is downloaded. A missing Chromium throws an error that says
// how to install it.
import {existsSync} from 'node:fs';

import {requirePackage} from './packages.mjs';

export const kChromiumPath = '/usr/bin/chromium';

// A headless Chromium; close it with `await browser.close()`.
export async function launchChromium(extraArgs = []) {
  if (!existsSync(kChromiumPath)) {
    throw new Error(`Chromium is not installed at ${kChromiumPath}: run ` +
                    'tools/deps');
  }
  const puppeteer = requirePackage('puppeteer-core');
  const args = ['--disable-gpu', ...extraArgs];
  // Chromium's sandbox refuses to start as root.
  if (process.getuid && process.getuid() === 0) {
    args.push('--no-sandbox');
  }
  return puppeteer.launch({
    executablePath: kChromiumPath,
    // Chromium's own headless mode: puppeteer passes --headless=new.
    headless: true,
    args,
  });
}
