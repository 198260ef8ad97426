// Builds the page for the embedded asset table: dist/index.html, exactly one module
// script and one style sheet under /assets/, and public/ copied as it is. The native
// build embeds dist/ whole, so nothing may be split into further chunks.
import { defineConfig } from "vitest/config";
import react from "@vitejs/plugin-react";

export default defineConfig({
  plugins: [react()],
  base: "/",
  build: {
    outDir: "dist",
    assetsDir: "assets",
    emptyOutDir: true,
    cssCodeSplit: false,
    // Pictures referenced from code stay files of their own; the table serves them.
    assetsInlineLimit: 0,
    rolldownOptions: {
      output: { codeSplitting: false },
    },
  },
  test: {
    environment: "jsdom",
    include: ["src/**/*.test.{ts,tsx}"],
    // Tests that mount the whole page import every library the page carries; on a
    // small, busy machine that alone can take several seconds.
    testTimeout: 30_000,
  },
});
