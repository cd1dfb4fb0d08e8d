// Loads the browser tests' npm packages from the build folder's npm install
// (tools/npm_ci), named by HALVEX_NPM_DIR. A missing package throws an error
// that says how to install it, so a test fails instead of passing quietly.
import {createRequire} from 'node:module';
import {existsSync} from 'node:fs';

// The npm folder the tests' packages are installed in.
export function npmDir() {
  const dir = process.env.HALVEX_NPM_DIR;
  if (!dir) {
    throw new Error('HALVEX_NPM_DIR is not set: run the script through ' +
                    'base::test::RunNodeScript or set it to <build>/npm');
  }
  return dir;
}

// Loads `name` from the tests' npm folder.
export function requirePackage(name) {
  const dir = npmDir();
  if (!existsSync(`${dir}/node_modules/${name}/package.json`)) {
    throw new Error(`${name} is not installed in ${dir}: run ` +
                    `tools/npm_ci ${dir.replace(/\/npm\/?$/, '')}`);
  }
  return createRequire(`${dir}/package.json`)(name);
}
