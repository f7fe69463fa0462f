// Placeholder so the UI library has a source until the first window lands.
