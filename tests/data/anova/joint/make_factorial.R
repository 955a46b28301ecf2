# A 2 x 3 factorial in three blocks at two sites, two plots lost: the joint analysis
# of crossed lines and their interactions, through the general (unbalanced) path.
# Written once to factorial_sites.csv:  Rscript make_factorial.R
set.seed(4242)
d <- expand.grid(B = 1:3, A = 1:2, bloco = 1:3, local = 1:2)
d$y <- round(10 + d$local + 0.7 * d$A + 0.4 * d$B + 0.3 * d$A * d$B * (d$local == 2) +
             0.5 * d$bloco + rnorm(nrow(d), 0, 0.4), 2)
d <- d[-c(5, 29), c("local", "bloco", "A", "B", "y")]
write.csv(d, "factorial_sites.csv", row.names = FALSE, quote = FALSE)
