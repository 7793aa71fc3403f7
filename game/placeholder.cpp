// placeholder until the game layer has sources
