// The viewer's lint: the recommended rules of ESLint and typescript-eslint
// over the page's sources and the Node tests of its model.
import js from "@eslint/js";
import tseslint from "typescript-eslint";

export default tseslint.config(
  { ignores: ["node_modules/"] },
  js.configs.recommended,
  ...tseslint.configs.recommended,
  { files: ["src/**/*.ts"] },
  // The converter's binding, plain JavaScript shared by the worker and Node.
  {
    files: ["src/**/*.mjs"],
    languageOptions: { globals: { TextEncoder: "readonly", WebAssembly: "readonly" } },
  },
  {
    files: ["tests/unit/**/*.mjs"],
    languageOptions: { globals: { Buffer: "readonly", console: "readonly", performance: "readonly" } },
  },
);
