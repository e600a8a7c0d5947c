// The game's entry points are added with the app shell.
