# A balanced 3x3 lattice (9 treatments, 4 replicates of 3 blocks: rows, columns and
# the two orthogonal Latin squares of the 3x3 grid), with block effects, for the
# lattice tests. Written once to lattice_3x3.csv:  Rscript make_lattice.R
set.seed(1812)
blocks <- list(list(c(1, 2, 3), c(4, 5, 6), c(7, 8, 9)),
               list(c(1, 4, 7), c(2, 5, 8), c(3, 6, 9)),
               list(c(1, 5, 9), c(2, 6, 7), c(3, 4, 8)),
               list(c(1, 6, 8), c(2, 4, 9), c(3, 5, 7)))
rows <- list()
for (r in 1:4) for (b in 1:3) for (t in blocks[[r]][[b]]) rows[[length(rows) + 1]] <- c(r, b, t)
d <- as.data.frame(do.call(rbind, rows)); names(d) <- c("rep", "bloco", "trat")
effect <- c(0, 0.6, 1.1, 1.4, 2.0, 2.3, 2.9, 3.1, 3.8)
blockEffect <- rnorm(12, 0, 2.5)
d$y <- round(50 + effect[d$trat] + blockEffect[(d$rep - 1) * 3 + d$bloco] + rnorm(36, 0, 0.8), 2)
write.csv(d, "lattice_3x3.csv", row.names = FALSE, quote = FALSE)
